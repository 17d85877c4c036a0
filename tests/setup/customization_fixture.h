// Shared set-up of the customization tests: the built install tree, folders for the user, design
// centre and system levels, and the module's store loaded from a copy of the built-in file in the
// user folder.
#pragma once

#include "host_fixture.h"
#include "model/jov_aaman.h"
#include "setup/jov_optionsservices.h"
#include "window/jov_translator.h"
#include "world/HostInstall.h"
#include "world/HostWorld.h"

#include "gen.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <utility>
#include <vector>

// Records what the dialog asks of the result window.
class FakeOptionsServices : public IOptionsServices {
public:
    struct Title {
        int level;
        QString folder;
        QString fileName;
    };
    void refreshResultViewers() override { ++refreshes; }
    void updateCustomizedTitle(int level, const QString& folder, const QString& fileName) override {
        titles.push_back({level, folder, fileName});
    }
    int refreshes = 0;
    std::vector<Title> titles;
};

class CustomizationTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        QString error;
        ASSERT_TRUE(host::useInstallFolder(QStringLiteral(JOV_INSTALL_DIR), &error)) << error.toStdString();
        jov::installCatalogueTranslator();
        ASSERT_TRUE(mUser.isValid() && mSystem.isValid() && mCentre.isValid());
        host::World& w = host::world();
        w.productFolders[GEN_LEVEL_USER] = mUser.path();
        w.productFolders[GEN_LEVEL_SYSTEM] = mSystem.path();
        ASSERT_TRUE(QFile::copy(builtIn(), userFile()));
        QFile::setPermissions(userFile(), QFile::ReadOwner | QFile::WriteOwner);
        store = AssessmentAreaStore::instance(true);
        ASSERT_TRUE(store->load(userFile(), builtIn(), true));
    }

    // A current design centre named "north_dc" over a scratch folder.
    void useDesignCentre() {
        host::World& w = host::world();
        w.designCentres[QStringLiteral("north_dc")] = mCentre.path() + QStringLiteral("/north_dc");
        w.currentDesignCentre = QStringLiteral("north_dc");
        ASSERT_TRUE(QDir().mkpath(mCentre.path() + QStringLiteral("/north_dc")));
    }

    static QString builtIn() { return QStringLiteral(JOV_INSTALL_DIR "/all/aaJov.xmlz"); }
    QString userFile() const { return mUser.filePath(QStringLiteral("aaJov.xmlz")); }
    QString systemFile() const { return mSystem.filePath(QStringLiteral("aaJov.xmlz")); }
    QString centreFile() const { return mCentre.path() + QStringLiteral("/north_dc/aaJov.xmlz"); }

    // The document of a customization file as a fresh store reads it.
    static QDomDocument readBack(const QString& path) {
        AssessmentAreaStore fresh;
        EXPECT_TRUE(fresh.load(path, builtIn(), true)) << path.toStdString();
        return fresh.document().cloneNode(true).toDocument();
    }

    // The first element of a tag whose "name" is the given one.
    static QDomElement named(const QDomDocument& doc, const QString& tag, const QString& name) {
        const QDomNodeList list = doc.elementsByTagName(tag);
        for (int i = 0; i < list.count(); ++i)
            if (list.at(i).toElement().attribute(QStringLiteral("name")) == name) return list.at(i).toElement();
        return {};
    }

    QTemporaryDir mUser;
    QTemporaryDir mSystem;
    QTemporaryDir mCentre;
    AssessmentAreaStore* store = nullptr;
};

// With windows on, runs the body and answers each message box it opens with the next of the
// buttons; the boxes' texts are collected in order.
inline std::vector<QString> answerBoxes(std::vector<QMessageBox::StandardButton> answers,
                                        const std::function<void()>& body) {
    host::testing::setWindowsOff(false);
    std::vector<QString> texts;
    size_t next = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || next >= answers.size()) return;
        texts.push_back(box->text());
        box->button(answers[next++])->click();
    });
    timer.start(10);
    body();
    host::testing::setWindowsOff(true);
    return texts;
}

// The text of the box that the body opens, answered with Ok; empty when it opens none.
inline QString okBoxText(const std::function<void()>& body) {
    const std::vector<QString> texts = answerBoxes({QMessageBox::Ok}, body);
    return texts.empty() ? QString() : texts.front();
}
