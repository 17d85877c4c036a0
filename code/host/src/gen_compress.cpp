// Compression of buffers: gzip streams behind a 12-byte header that carries the unpacked length.
#include "gen.h"
#include "host_call.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

const char kMagic[4] = {'H', 'G', 'Z', '1'};
constexpr size_t kHeaderSize = 12;
constexpr size_t kChunk = static_cast<size_t>(UINT_MAX);  // zlib counts in uInt

void putLength(char* out, uint64_t length) {
    for (int i = 0; i < 8; ++i) out[4 + i] = static_cast<char>((length >> (8 * i)) & 0xff);
}

uint64_t getLength(const char* in) {
    uint64_t length = 0;
    for (int i = 0; i < 8; ++i) length |= static_cast<uint64_t>(static_cast<unsigned char>(in[4 + i])) << (8 * i);
    return length;
}

// Feeds zlib its counts in pieces that fit an uInt.
void refill(z_stream& z, const char*& in, size_t& inLeft, char*& out, size_t& outLeft) {
    if (z.avail_in == 0 && inLeft > 0) {
        const size_t n = std::min(inLeft, kChunk);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
        z.avail_in = static_cast<uInt>(n);
        in += n;
        inLeft -= n;
    }
    if (z.avail_out == 0 && outLeft > 0) {
        const size_t n = std::min(outLeft, kChunk);
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = static_cast<uInt>(n);
        out += n;
        outLeft -= n;
    }
}

}  // namespace

int gen__compress_gzip_buffer(int level, int format, const char* in, size_t in_len, size_t out_size, char* out,
                              size_t* out_len) {
    // Buffers are journalled as pointers: a char pointer would be journalled as a text.
    HOST_ENTER(level, format, static_cast<const void*>(in), in_len, out_size, static_cast<void*>(out), out_len);
    if ((!in && in_len) || !out || !out_len || format != 1 || level < -1 || level > 9)
        return host::failWith(GEN_ST_BAD_ARGUMENT);
    *out_len = 0;
    if (out_size < kHeaderSize) return host::failWith(GEN_ST_BUFFER_SMALL);
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return host::failWith(GEN_ST_BAD_ARGUMENT);
    const char* inPos = in;
    size_t inLeft = in_len;
    char* outPos = out + kHeaderSize;
    size_t outLeft = out_size - kHeaderSize;
    // Each Z_OK made progress; Z_BUF_ERROR means the output is full.
    int rc = Z_OK;
    while (rc == Z_OK) {
        refill(z, inPos, inLeft, outPos, outLeft);
        rc = deflate(&z, inLeft == 0 ? Z_FINISH : Z_NO_FLUSH);
    }
    const size_t produced =
        z.next_out ? static_cast<size_t>(reinterpret_cast<char*>(z.next_out) - (out + kHeaderSize)) : 0;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return host::failWith(GEN_ST_BUFFER_SMALL);
    std::memcpy(out, kMagic, sizeof kMagic);
    putLength(out, in_len);
    *out_len = kHeaderSize + produced;
    return 0;
}

int gen__compress_test_buffer(const char* in, bool* compressed, size_t* unpacked_len) {
    HOST_ENTER(static_cast<const void*>(in), compressed, unpacked_len);
    if (!in || !compressed || !unpacked_len) return host::failWith(GEN_ST_BAD_ARGUMENT);
    *compressed = false;
    *unpacked_len = 0;
    for (size_t i = 0; i < sizeof kMagic; ++i)
        if (in[i] != kMagic[i]) return 0;
    const uint64_t length = getLength(in);
    if (length > SIZE_MAX) return host::failWith(GEN_ST_BAD_DATA);
    *compressed = true;
    *unpacked_len = static_cast<size_t>(length);
    return 0;
}

int gen__compress_gunzip_buffer(const char* in, size_t in_len, size_t out_size, char* out, size_t* out_len) {
    HOST_ENTER(static_cast<const void*>(in), in_len, out_size, static_cast<void*>(out), out_len);
    if (!in || !out || !out_len) return host::failWith(GEN_ST_BAD_ARGUMENT);
    *out_len = 0;
    if (in_len < kHeaderSize || std::memcmp(in, kMagic, sizeof kMagic) != 0) return host::failWith(GEN_ST_BAD_DATA);
    const uint64_t expected = getLength(in);
    if (expected > out_size) return host::failWith(GEN_ST_BUFFER_SMALL);
    z_stream z{};
    if (inflateInit2(&z, 15 + 16) != Z_OK) return host::failWith(GEN_ST_BAD_DATA);
    const char* inPos = in + kHeaderSize;
    size_t inLeft = in_len - kHeaderSize;
    char* outPos = out;
    size_t outLeft = out_size;
    // Each Z_OK made progress; Z_BUF_ERROR means the input ran out or the output is full.
    int rc = Z_OK;
    while (rc == Z_OK) {
        refill(z, inPos, inLeft, outPos, outLeft);
        rc = inflate(&z, Z_NO_FLUSH);
    }
    const size_t produced = z.next_out ? static_cast<size_t>(reinterpret_cast<char*>(z.next_out) - out) : 0;
    inflateEnd(&z);
    if (rc != Z_STREAM_END || produced != expected) return host::failWith(GEN_ST_BAD_DATA);
    if (produced < out_size) out[produced] = '\0';
    *out_len = produced;
    return 0;
}
