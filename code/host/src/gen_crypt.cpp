// Authenticated encryption of buffers with the host's configured key.
// Stored form: "HCB1", the enciphering mode (4 bytes, little-endian), a random nonce, the sealed box.
// Each mode seals with its own sub-key, so a changed mode fails to authenticate.
#include "gen.h"
#include "host_call.h"

#include <sodium.h>

#include <cstdint>
#include <cstring>

using host::world;

namespace {

const char kMagic[4] = {'H', 'C', 'B', '1'};
constexpr size_t kHeaderSize = 8;
constexpr size_t kOverhead = kHeaderSize + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;

bool isEncipheringMode(int mode) { return mode == GEN_CRYPT_PLAIN || mode == GEN_CRYPT_PACKED; }

void putHeader(unsigned char* out, int mode) {
    std::memcpy(out, kMagic, sizeof kMagic);
    const uint32_t m = static_cast<uint32_t>(mode);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<unsigned char>((m >> (8 * i)) & 0xff);
}

int headerMode(const unsigned char* in) {
    uint32_t m = 0;
    for (int i = 0; i < 4; ++i) m |= static_cast<uint32_t>(in[4 + i]) << (8 * i);
    return static_cast<int>(m);
}

// The mode's sub-key of the configured key; false when the host has none.
bool modeKey(const unsigned char* header, unsigned char key[crypto_secretbox_KEYBYTES]) {
    if (sodium_init() < 0) return false;
    const auto& config = world().config;
    const auto found = config.find("gen_crypt_key");
    if (found == config.end()) return false;
    unsigned char master[crypto_secretbox_KEYBYTES];
    size_t length = 0;
    const std::string& hex = found->second;
    if (sodium_hex2bin(master, sizeof master, hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
        length != sizeof master)
        return false;
    crypto_generichash(key, crypto_secretbox_KEYBYTES, header, kHeaderSize, master, sizeof master);
    sodium_memzero(master, sizeof master);
    return true;
}

}  // namespace

size_t gen__crypt_encrypt_max_len(int mode, size_t in_len) {
    HOST_RECORD(mode, in_len);
    if (!isEncipheringMode(mode) || in_len > SIZE_MAX - kOverhead) return 0;
    return in_len + kOverhead;
}

int gen__crypt_encrypt_buffer(int mode, const char* in, size_t in_len, size_t out_size, char* out, size_t* out_len) {
    HOST_ENTER(mode, static_cast<const void*>(in), in_len, out_size, static_cast<void*>(out), out_len);
    if ((!in && in_len) || !out || !out_len || !isEncipheringMode(mode)) return host::failWith(GEN_ST_BAD_ARGUMENT);
    *out_len = 0;
    if (in_len > SIZE_MAX - kOverhead || out_size < in_len + kOverhead) return host::failWith(GEN_ST_BUFFER_SMALL);
    auto* o = reinterpret_cast<unsigned char*>(out);
    putHeader(o, mode);
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!modeKey(o, key)) return host::failWith(GEN_ST_NO_KEY);
    unsigned char* nonce = o + kHeaderSize;
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    static const unsigned char kNothing = 0;
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          in ? reinterpret_cast<const unsigned char*>(in) : &kNothing, in_len, nonce, key);
    sodium_memzero(key, sizeof key);
    *out_len = in_len + kOverhead;
    return 0;
}

int gen__crypt_decrypt_buffer(int mode, const char* in, size_t in_len, size_t out_size, char* out, size_t* out_len) {
    HOST_ENTER(mode, static_cast<const void*>(in), in_len, out_size, static_cast<void*>(out), out_len);
    if (!in || !out || !out_len || mode != GEN_CRYPT_DECRYPT) return host::failWith(GEN_ST_BAD_ARGUMENT);
    *out_len = 0;
    const auto* i = reinterpret_cast<const unsigned char*>(in);
    if (in_len < kOverhead || std::memcmp(i, kMagic, sizeof kMagic) != 0 || !isEncipheringMode(headerMode(i)))
        return host::failWith(GEN_ST_BAD_DATA);
    const size_t plainLength = in_len - kOverhead;
    if (out_size < plainLength) return host::failWith(GEN_ST_BUFFER_SMALL);
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!modeKey(i, key)) return host::failWith(GEN_ST_NO_KEY);
    const unsigned char* nonce = i + kHeaderSize;
    const int rc =
        crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(out), nonce + crypto_secretbox_NONCEBYTES,
                                   in_len - kHeaderSize - crypto_secretbox_NONCEBYTES, nonce, key);
    sodium_memzero(key, sizeof key);
    if (rc != 0) return host::failWith(GEN_ST_BAD_DATA);
    if (plainLength < out_size) out[plainLength] = '\0';
    *out_len = plainLength;
    return 0;
}
