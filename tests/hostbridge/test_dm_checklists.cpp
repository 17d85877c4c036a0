// Data manager: checklists of the step, the design centre and the checklist library.
#include "hostbridge_fixture.h"

#include "tav.h"

#include <QFileInfo>

using host::testing::callCount;
using host::testing::callNames;
using host::testing::failCall;

// The tests call the data manager and then look at what it left behind from up to three sides: the
// returned status, the checklists of the step in the fake host's memory, and the folders below the
// temporary directory. An empty design centre name addresses the library; "dc1" addresses the
// folder of that name.
class DmChecklistTest : public HostBridgeTest {
protected:
    // The design centre's checklist "stored" (one action, "old_action"), opened into the step as
    // a temporary copy whose action is then renamed "new_action". Answers the stored folder.
    QString editStoredChecklist(int* id, QString* tmp) {
        // The answered folder lets a test read the stored checklist back with readChecklistFolder,
        // independently of the data manager.
        const QString target = storeDcChecklist("stored", "old_action");
        qint64 stamp = 0;
        bool fresh = false;
        // ASSERT_EQ needs a function that returns void, so a failed open cannot end the test from
        // here. Callers check HasFailure() before they use the id.
        EXPECT_EQ(dm->openTemporaryChecklist("dc1", "stored", id, *tmp, &stamp, &fresh), 0);
        // Only the copy in the step changes; the folder keeps "old_action" until a save goes
        // through. The action name in the folder therefore tells which of the two states is
        // stored. The null test keeps a failed open from crashing the helper.
        if (host::Checklist* copy = stepChecklist(*tmp)) copy->actions[0].name = "new_action";
        return target;
    }
};

namespace {

// Keeps the order of the actions, so comparing with a QStringList checks the sequence as well as
// the names.
QStringList actionNames(const host::Checklist& chk) {
    QStringList names;
    for (const host::Action& a : chk.actions) names << a.name;
    return names;
}

// Hidden entries are included so that a half-written or set-aside folder left behind shows up,
// even under a dotted name. Sorting by name makes the result comparable with a fixed list.
QStringList folderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST_F(DmChecklistTest, ListsTheLibraryWithoutADesignCentre) {
    QStringList names;
    // The start value shows that the call itself empties the name when there is no current design
    // centre.
    QString dc = "stale";
    EXPECT_EQ(dm->getLibraryChecklists(names, dc), 0);
    EXPECT_TRUE(dc.isEmpty());
    // Compared with the library step and not with a number, so checklists can be added to the
    // fixture's library without touching this test.
    EXPECT_EQ(names.size(), static_cast<int>(libraryStep().checklists.size()));
    EXPECT_TRUE(names.contains("quick_checks"));
}

TEST_F(DmChecklistTest, ListsOnlyTheCurrentDesignCentre) {
    QStringList names;
    QString dc;
    makeDesignCentre();
    // A missing folder counts as an empty list, not as an error. The same list can be passed again
    // below because it is still empty.
    EXPECT_EQ(dm->getLibraryChecklists(names, dc), 0);  // no "checklib" folder yet
    EXPECT_EQ(dc, "dc1");
    EXPECT_TRUE(names.isEmpty());
    storeDcChecklist("Signal_Checks");
    storeDcChecklist("dc_only");
    EXPECT_EQ(dm->getLibraryChecklists(names, dc), 0);
    // Names of the library, such as "quick_checks", would make this list longer: with a design
    // centre present the library is not mixed in.
    EXPECT_EQ(names, (QStringList{"Signal_Checks", "dc_only"}));
    // A list that holds entries already is refused and left as it is.
    EXPECT_EQ(dm->getLibraryChecklists(names, dc), jov::kUnknownException);
    // Still the two names of the call before: nothing was appended and nothing cleared.
    EXPECT_EQ(names.size(), 2);
    // rfind with position 0 can match at the start only, so this tests for a prefix. The rest of
    // the line, after "at", is left open.
    EXPECT_EQ(internalLines().back().rfind("(chkLists.count() == 0) at ", 0), 0u);
}

TEST_F(DmChecklistTest, DesignCentreAndLibraryListsSkipDuplicatesRegardlessOfCase) {
    storeDcChecklist("Signal_Checks");
    QStringList dcNames, libNames;
    // With true, library names already present in the design centre are left out; "Signal_Checks"
    // there hides "signal_checks" here.
    EXPECT_EQ(dm->getDcChecklists(dcNames, libNames, true), 0);
    EXPECT_EQ(dcNames, QStringList{"Signal_Checks"});
    EXPECT_FALSE(libNames.contains("signal_checks"));
    // Exactly one less than the library holds: the duplicate went and no other name did.
    EXPECT_EQ(libNames.size(), static_cast<int>(libraryStep().checklists.size()) - 1);
    // Fresh lists, so names from the first call cannot satisfy the check of the second one.
    QStringList dcAll, libAll;
    EXPECT_EQ(dm->getDcChecklists(dcAll, libAll, false), 0);
    EXPECT_TRUE(libAll.contains("signal_checks"));
}

TEST_F(DmChecklistTest, ExistenceAndTimeStamps) {
    const QString folder = storeDcChecklist("stored");
    bool exists = false;
    qint64 stamp = -1;
    EXPECT_EQ(dm->checklistExists("dc1", "stored", &exists), 0);
    EXPECT_TRUE(exists);
    EXPECT_EQ(dm->checklistExists("dc1", "missing", &exists), 0);
    EXPECT_FALSE(exists);
    // An empty design centre name asks the library.
    EXPECT_EQ(dm->checklistExists("", "quick_checks", &exists), 0);
    EXPECT_TRUE(exists);
    EXPECT_EQ(dm->getChecklistTimestamp("dc1", "stored", &stamp), 0);
    // The stamp is the modification time of this one file of the first action, in whole seconds,
    // not that of the checklist's folder.
    EXPECT_EQ(stamp, QFileInfo(folder + "/actions/1/def/hdr_p").lastModified().toSecsSinceEpoch());
    // Without "actions/1/def/hdr_p", and for a library checklist never stored: 0.
    QDir(folder + "/actions").removeRecursively();
    EXPECT_EQ(dm->getChecklistTimestamp("dc1", "stored", &stamp), 0);
    EXPECT_EQ(stamp, 0);
    // The stamp is 0 from the check before, so it is set to another value to prove that the next
    // call writes the 0.
    stamp = -1;
    EXPECT_EQ(dm->getChecklistTimestamp("", "quick_checks", &stamp), 0);
    EXPECT_EQ(stamp, 0);
    // A missing output pointer is refused with a status and not written through.
    EXPECT_EQ(dm->getChecklistTimestamp("", "quick_checks", nullptr), jov::kUnknownException);
}

TEST_F(DmChecklistTest, NamesThatAreNotOneFolderAreRefusedBeforeAnyFileIsTouched) {
    makeDesignCentre();
    // Empty, the two dot names, both kinds of slash, a colon and control characters. Each would
    // name no folder, another folder or more than one path level when appended to the checklist
    // folder.
    const char* names[] = {"", ".", "..", "a/b", "../up", "a\\b", "c:x", "x\ny", "tab\tname"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Cleared for each name, so the empty journals checked below speak of this name alone.
        host::testing::clearJournal();
        bool exists = true;
        qint64 stamp = 0;
        int id = -1;
        QString tmp;
        bool fresh = false;
        EXPECT_EQ(dm->checklistExists("dc1", name, &exists), jov::kUnknownException);
        EXPECT_EQ(dm->getChecklistTimestamp("dc1", name, &stamp), jov::kUnknownException);
        EXPECT_EQ(dm->openTemporaryChecklist("dc1", name, &id, tmp, &stamp, &fresh), jov::kUnknownException);
        EXPECT_EQ(dm->saveChecklist(checklistId("signal_checks"), "dc1", "jov_tmp_1", name), jov::kUnknownException);
        EXPECT_EQ(dm->deleteChecklist(checklistId("signal_checks"), "dc1", name), jov::kUnknownException);
        // Renaming takes two names and has to check both: the bad one is passed first as the new
        // name and then as the old one.
        EXPECT_EQ(dm->renameChecklist(0, "dc1", "", "good", name), jov::kUnknownException);
        EXPECT_EQ(dm->renameChecklist(0, "dc1", "", name, "good"), jov::kUnknownException);
        // The check comes before any host call of these three groups. A refusal after the first
        // file operation would return the same status but fail here.
        EXPECT_TRUE(callNames("gen__fs").empty());
        EXPECT_TRUE(callNames("ruv__").empty());
        EXPECT_TRUE(callNames("tav__").empty());
    }
    EXPECT_EQ(internalLines().back().rfind("(jov::isChecklistFolderName(name)) at ", 0), 0u);
    // Not even the "checklib" folder was created in the design centre.
    EXPECT_TRUE(folderEntries(mTemp.path() + "/dc1").isEmpty());
}

TEST_F(DmChecklistTest, TemporaryCopies) {
    const size_t before = step().checklists.size();
    int id = -1;
    QString tmp;
    qint64 stamp = -1;
    bool fresh = true;
    EXPECT_EQ(dm->openTemporaryChecklist("", "signal_checks", &id, tmp, &stamp, &fresh), 0);
    // The copy gets a generated name, so the source's name stays free in the step and several
    // copies can exist side by side.
    EXPECT_EQ(tmp, "jov_tmp_1");
    EXPECT_FALSE(fresh);
    EXPECT_EQ(id, checklistId("jov_tmp_1"));
    EXPECT_EQ(actionNames(*stepChecklist("jov_tmp_1")), (QStringList{"signal_layer_checks", "power_ground_checks"}));
    EXPECT_EQ(stepChecklist("jov_tmp_1")->readFlags, 3);

    // An unknown name is no error: the caller gets an empty checklist to fill, and fresh tells it
    // apart from a copy. The stamp of 0 matches a checklist that was never stored.
    EXPECT_EQ(dm->openTemporaryChecklist("", "not_in_library", &id, tmp, &stamp, &fresh), 0);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(stamp, 0);
    EXPECT_TRUE(stepChecklist(tmp)->actions.empty());

    const QString folder = storeDcChecklist("stored", "dc_action");
    EXPECT_EQ(dm->openTemporaryChecklist("dc1", "stored", &id, tmp, &stamp, &fresh), 0);
    EXPECT_FALSE(fresh);
    EXPECT_GT(stamp, 0);
    EXPECT_EQ(actionNames(*stepChecklist(tmp)), QStringList{"dc_action"});
    // Three opens, three more checklists in the step: an earlier copy is neither reused nor
    // replaced.
    EXPECT_EQ(step().checklists.size(), before + 3);
}

TEST_F(DmChecklistTest, AFailedOpenLeavesNoCopyInTheStep) {
    storeDcChecklist("stored");
    const size_t before = step().checklists.size();
    // The host call that is made to fail, and where the checklist is opened from: "" for the
    // library, otherwise the design centre.
    struct Case {
        const char* call;
        const char* dc;
    };
    // The first five break an open from the library, the last three an open from the design
    // centre.
    const Case cases[] = {{"tav__act_generate_temporary_acm_name", ""},
                          {"tav__act_chklist_create", ""},
                          {"tav__act_chklist_copy", ""},
                          {"tav__act_reread_chklist_erfs", ""},
                          {"tav__act_chklist_set_read", ""},
                          {"ruv__vennor_read_chk_spec", "dc1"},
                          {"tav__data_change_create", "dc1"},
                          {"gen__kardo_get_dc_path", "dc1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        int id = 5;
        QString tmp = "kept";
        qint64 stamp = 5;
        bool fresh = true;
        failCall(c.call, 1, 777);
        // The first character of the design centre name picks the source: "" gives the terminator
        // and so the library's "signal_checks", "dc1" gives the stored checklist. The host's own
        // 777 has to come back unchanged.
        EXPECT_EQ(dm->openTemporaryChecklist(c.dc, c.dc[0] ? "stored" : "signal_checks", &id, tmp, &stamp, &fresh),
                  777);
        // On failure the id is reset from 5 to -1, while the name keeps what the caller had in it.
        EXPECT_EQ(id, -1);
        EXPECT_EQ(tmp, "kept");
        // This also holds when the failure comes after the copy was created, for instance in
        // tav__act_chklist_copy: the open then has to take its copy out of the step again.
        EXPECT_EQ(step().checklists.size(), before);
    }
}

TEST_F(DmChecklistTest, SavingToTheDesignCentreReplacesTheStoredChecklist) {
    int id = -1;
    QString tmp;
    const QString target = editStoredChecklist(&id, &tmp);
    // The helper only records its failures. Without this stop the test would go on to save with an
    // id of -1.
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(dm->saveChecklist(id, "dc1", tmp, "stored"), 0);
    host::Checklist stored;
    // Read from disk, because the copy in the step says "new_action" whether or not the save
    // worked.
    EXPECT_EQ(host::readChecklistFolder(target, &stored), 0);
    EXPECT_EQ(actionNames(stored), QStringList{"new_action"});
    // A single entry shows that neither the interim folder nor the replaced one stays behind.
    EXPECT_EQ(folderEntries(mTemp.path() + "/dc1/checklib"), QStringList{"stored"});
    // The new folder was complete before the old one moved aside.
    const auto calls = callNames("");
    // Position of the first call of that name in the journal; a name that was not called gets the
    // position behind the last entry.
    const auto pos = [&](const std::string& name) {
        return std::find(calls.begin(), calls.end(), name) - calls.begin();
    };
    EXPECT_LT(pos("ruv__vennor_write_chk_spec"), pos("gen__fs_rename"));
}

TEST_F(DmChecklistTest, ASaveThatFailsHalfWayKeepsTheStoredChecklist) {
    int id = -1;
    QString tmp;
    const QString target = editStoredChecklist(&id, &tmp);
    ASSERT_FALSE(HasFailure());
    struct Case {
        const char* call;
        int nth;
    };
    // Writing the new folder; moving the old one aside; moving the new one in.
    const Case cases[] = {{"ruv__vennor_write_chk_spec", 1}, {"gen__fs_rename", 1}, {"gen__fs_rename", 2}};
    // The cases run on the same copy and the same stored folder, so each also shows that the
    // failure before it did no harm to either.
    for (const Case& c : cases) {
        // Two cases share a call name, so the trace adds the count, as in "gen__fs_rename #2".
        SCOPED_TRACE(std::string(c.call) + " #" + std::to_string(c.nth));
        failCall(c.call, c.nth, 888);
        // The status of the call that failed comes back, also when folders had to be moved back
        // after it.
        EXPECT_EQ(dm->saveChecklist(id, "dc1", tmp, "stored"), 888);
        host::Checklist stored;
        EXPECT_EQ(host::readChecklistFolder(target, &stored), 0);
        // In the third case the old folder has already been moved aside when the second rename
        // fails. It can only be found here under its own name because the save moves it back.
        EXPECT_EQ(actionNames(stored), QStringList{"old_action"});
        EXPECT_EQ(folderEntries(mTemp.path() + "/dc1/checklib"), QStringList{"stored"});
    }
    // Once nothing fails the save goes through.
    EXPECT_EQ(dm->saveChecklist(id, "dc1", tmp, "stored"), 0);
    host::Checklist stored;
    host::readChecklistFolder(target, &stored);
    // The id and the temporary name are still usable after three failed saves, so a user can
    // simply try again.
    EXPECT_EQ(actionNames(stored), QStringList{"new_action"});
}

TEST_F(DmChecklistTest, RenameAndDeleteInTheDesignCentre) {
    storeDcChecklist("stored");
    // Id 0 and an empty temporary name: a checklist in the design centre can be renamed without
    // having been opened.
    EXPECT_EQ(dm->renameChecklist(0, "dc1", "", "stored", "renamed"), 0);
    EXPECT_EQ(folderEntries(mTemp.path() + "/dc1/checklib"), QStringList{"renamed"});
    int id = -1;
    QString tmp;
    qint64 stamp = 0;
    bool fresh = false;
    ASSERT_EQ(dm->openTemporaryChecklist("dc1", "renamed", &id, tmp, &stamp, &fresh), 0);
    EXPECT_EQ(dm->deleteChecklist(id, "dc1", "renamed"), 0);
    EXPECT_TRUE(folderEntries(mTemp.path() + "/dc1/checklib").isEmpty());
    // Deleting takes away the opened copy, passed by its id, along with the stored folder.
    EXPECT_EQ(stepChecklist(tmp), nullptr);
}

TEST_F(DmChecklistTest, LibrarySaveRenameAndDelete) {
    int id = -1;
    QString tmp;
    qint64 stamp = 0;
    bool fresh = false;
    ASSERT_EQ(dm->openTemporaryChecklist("", "quick_checks", &id, tmp, &stamp, &fresh), 0);
    EXPECT_EQ(dm->saveChecklist(id, "", tmp, "quick_checks"), 0);
    const QString stored = mTemp.path() + "/library/checklib/quick_checks";
    // A library checklist gets its folder with the first save; until then its time stamp is 0, as
    // ExistenceAndTimeStamps shows.
    EXPECT_TRUE(QFileInfo::exists(stored + "/actions/1/def/hdr_p"));
    EXPECT_EQ(dm->getChecklistTimestamp("", "quick_checks", &stamp), 0);
    EXPECT_GT(stamp, 0);

    EXPECT_EQ(dm->renameChecklist(id, "", tmp, "quick_checks", "quick_renamed"), 0);
    bool exists = false;
    EXPECT_EQ(dm->checklistExists("", "quick_renamed", &exists), 0);
    EXPECT_TRUE(exists);
    // Renaming back shows that the old name became free, and gives the deletion below the name
    // that the stored path is checked under.
    EXPECT_EQ(dm->renameChecklist(id, "", tmp, "quick_renamed", "quick_checks"), 0);

    EXPECT_EQ(dm->deleteChecklist(id, "", "quick_checks"), 0);
    EXPECT_EQ(dm->checklistExists("", "quick_checks", &exists), 0);
    EXPECT_FALSE(exists);
    // The checklist has to be gone from the library step, from disk and, as a copy, from the step.
    EXPECT_FALSE(QFileInfo::exists(stored));
    EXPECT_EQ(stepChecklist(tmp), nullptr);
}

TEST_F(DmChecklistTest, ReopenCopiesUnderTheChecklistsOwnName) {
    ChecklistInfo info;
    EXPECT_EQ(dm->reopenLibraryChecklist("quick_checks", &info, false), 0);
    EXPECT_EQ(info.id, checklistId("quick_checks"));
    EXPECT_EQ(info.name, "quick_checks");
    EXPECT_EQ(info.title, "quick_checks");
    EXPECT_EQ(info.count, 2);
    EXPECT_TRUE(info.flag);

    // The same call succeeds two lines further down, once storeDcChecklist has created the design
    // centre along with the checklist.
    EXPECT_EQ(dm->reopenDcChecklist("dc_checks", &info, false), jov::kUnknownException);  // no design centre
    storeDcChecklist("dc_checks");
    EXPECT_EQ(dm->reopenDcChecklist("dc_checks", &info, false), 0);
    EXPECT_EQ(info.count, 1);
    EXPECT_EQ(stepChecklist("dc_checks")->readFlags, 3);
    bool exists = false;
    int id = -1;
    EXPECT_EQ(dm->stepEntityExists("dc_checks", &exists, &id), 0);
    EXPECT_TRUE(exists);
    // Looking the checklist up by its plain name finds the very entity that the info describes,
    // not a temporary copy.
    EXPECT_EQ(id, info.id);
}

TEST_F(DmChecklistTest, NoLibraryCountsAsEmpty) {
    // A job id of -1 stands for a host that has no library open.
    host::world().libraryJobId = -1;
    QStringList names;
    QString dc;
    // The caller sees success and an empty list; the missing library is only noted in the internal
    // log.
    EXPECT_EQ(dm->getLibraryChecklists(names, dc), 0);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_EQ(internalLines().back().rfind("(lib_jobid != -1) at ", 0), 0u);
    // The data manager gives up before it asks the host for a list, since there is no job to ask
    // about.
    EXPECT_EQ(callCount("tav__act_chklist_list"), 0);
}

TEST_F(DmChecklistTest, TheLibraryNetlistChecklistIsAlwaysReread) {
    int netlistId = -1;
    ASSERT_EQ(tav__act_chklist_create("kardo_netlist", libraryStepId, 0, &netlistId), 0);
    // Marked as read, so the flags give no reason to read it again. The read counted below can
    // only come from its name.
    ASSERT_EQ(tav__act_chklist_set_read(netlistId, 3), 0);
    int id = -1;
    QString tmp;
    qint64 stamp = 0;
    bool fresh = false;
    EXPECT_EQ(dm->openTemporaryChecklist("", "signal_checks", &id, tmp, &stamp, &fresh), 0);
    // "signal_checks" is marked as read already, so opening it costs no read.
    EXPECT_EQ(callCount("ruv__vennor_read_chk"), 0);
    EXPECT_EQ(dm->openTemporaryChecklist("", "kardo_netlist", &id, tmp, &stamp, &fresh), 0);
    EXPECT_EQ(callCount("ruv__vennor_read_chk"), 1);
    // A library checklist not read yet is read before it is copied.
    libraryStep().checklists.front().readFlags = 0;
    EXPECT_EQ(dm->openTemporaryChecklist("", "signal_checks", &id, tmp, &stamp, &fresh), 0);
    // One read for "kardo_netlist" above and one for the checklist whose flags were just cleared.
    EXPECT_EQ(callCount("ruv__vennor_read_chk"), 2);
}
