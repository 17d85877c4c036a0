// Shared set-up of the assessment-area tests: a world with the built install tree (and so the
// host's key) and a scratch folder.
#pragma once

#include "host_fixture.h"
#include "model/jov_aaman.h"
#include "world/HostInstall.h"

#include "gen.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <string>

class AreasTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        QString error;
        ASSERT_TRUE(host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error)) << error.toStdString();
        ASSERT_TRUE(mDir.isValid());
    }

    QString path(const QString& name) const { return mDir.filePath(name); }

    QString write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QString fixture(const QString& name) { return QStringLiteral(JOV_FIXTURES_DIR "/areas/") + name; }
    static QString builtIn() { return QStringLiteral(JOV_INSTALL_DIR "/all/aaJov.xmlz"); }

    // A copy of a fixture (or of any file) in the scratch folder.
    QString copy(const QString& source, const QString& name) const {
        QFile::remove(path(name));
        EXPECT_TRUE(QFile::copy(source, path(name))) << source.toStdString();
        QFile::setPermissions(path(name), QFile::ReadOwner | QFile::WriteOwner);
        return path(name);
    }

    // The enciphered stored form of a text.
    static QByteArray sealed(const QByteArray& text) {
        QByteArray out;
        EXPECT_TRUE(AssessmentAreaStore::encipher(text, "test", out));
        return out;
    }

    // The enciphered form of a text as it stands, not packed.
    static QByteArray sealedPlain(const QByteArray& text) {
        QByteArray out(static_cast<int>(gen__crypt_encrypt_max_len(GEN_CRYPT_PLAIN, text.size())), '\0');
        size_t length = 0;
        EXPECT_EQ(
            gen__crypt_encrypt_buffer(GEN_CRYPT_PLAIN, text.constData(), text.size(), out.size(), out.data(), &length),
            0);
        out.truncate(static_cast<int>(length));
        return out;
    }

    QTemporaryDir mDir;
};

// The document element of an XML text (line numbers as in the text).
inline QDomElement parseElement(QDomDocument& doc, const QString& xml) {
    QString error;
    EXPECT_TRUE(doc.setContent(xml, true, &error)) << error.toStdString();
    return doc.documentElement();
}
