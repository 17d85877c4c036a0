// The stand-in host's whole state. The module never sees this header; the demo host and the tests
// load and inspect the world through it.
#pragma once

#include "kos.h"
#include "ruv.h"
#include "tav.h"
#include "world/AssemblyMergeWorld.h"
#include "world/BridgeWorld.h"
#include "world/WindowWorld.h"

#include <QByteArray>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace host {

// Tags a user sets on a measurement.
enum MeasTag : unsigned {
    TagViewed = 1,
    TagToBeFixed = 2,
    TagIgnored = 4,
    TagReported = 8,
};

struct Measurement {
    double value = 0;
    int severity = 2;  // 0 red, 1 yellow, 2 green, 3 blue
    QPointF location;
    int layer = -1;  // index into the step's layers, -1 for none
    unsigned tags = 0;  // MeasTag bits
};

// The nets of a netlist analysis result: EDA (CAD) nets and nets of the current netlist, by index.
struct NetResult {
    int kind = 0;  // 0 short, 1 broken net, else another net result
    std::vector<int> cadNets;
    std::vector<int> currentNets;
    QByteArray text;  // the analysis text, UTF-8
};

struct Category {
    QString name;
    QString title;
    std::vector<Measurement> measurements;
    // Net results by measurement position, for the measurements that have one.
    std::map<int, NetResult> netResults;
};

struct Action {
    QString name;
    QString title;
    QString erfModel;
    std::vector<std::pair<QString, QString>> params;
    int runStatus = 3;  // 3 completed, 5 failed
    double duration = 0;  // seconds
    std::vector<Category> categories;
    // Bridge: every ERF model of the action (erfModel is the current one).
    QStringList erfModels;
    // The ERF file imported for the action; empty: its kind's file in the install tree.
    QString erfFile;
};

struct Checklist {
    int id = -1;  // entity id
    QString name;
    QString title;
    bool runMenu = false;  // listed in the Run menu
    bool run = false;  // has current results
    std::vector<Action> actions;
    // Bridge: read flags (1 definitions, 2 results), removal mark, supplier data.
    int readFlags = 3;
    bool onDisk = false;
    QString supplier;
    QString classification;
    // The checklist whose actions a copy took (tav__act_chklist_copy): a run of the copy finds
    // the results that one has.
    QString copiedFrom;
};

// A pad or drill: centre, size (millimetres) and whether it is round.
struct Pad {
    QPointF centre;
    QSizeF size;
    bool round = true;
};

// A track: a straight line of a width (millimetres).
struct Track {
    QPointF from;
    QPointF to;
    double width = 0.1;
};

struct Layer {
    int id = -1;  // entity id
    QString name;
    QString type;  // signal, power_ground, solder_mask, silk_screen, drill, rout, document
    QString context;  // board or misc
    QString side;  // top, bottom, inner, none
    QVector<QPolygonF> features;
    // Drawn geometry beside the outlines: pads and drills (round or square), tracks. Feature numbers
    // count the outlines first, then the pads, then the tracks.
    QVector<Pad> pads;
    QVector<Track> tracks;
    int featureCount() const { return features.size() + pads.size() + tracks.size(); }
    // The board extent of feature number n; empty for an unknown number.
    QRectF featureBounds(int n) const;
};

// A feature of a net: its layer by name and its number on that layer.
struct NetFeature {
    QString layer;
    int feature = -1;
};

struct Net {
    QString name;
    QStringList layers;
    QVector<QPointF> points;
    QVector<NetFeature> features;
};

struct Component {
    QString refdes;
    QString package;
    QString partNumber;
    QString type;
    QPointF position;
    double rotation = 0;
    QString side;
    // What the assembly merges set: the "Ignore Graphically/Output" attribute, the mount type
    // and the attached attributes.
    bool ignored = false;
    QString mountType;
    QStringList attributes;
};

struct Step {
    int id = -1;  // entity id
    int jobId = -1;
    QString name;
    QPolygonF profile;  // board outline
    int processDirections = 0;
    std::vector<Layer> layers;
    std::vector<Checklist> checklists;
    std::vector<Net> nets;
    std::vector<Component> components;
    // Bridge: results the job folder holds per checklist name, made current by a run.
    std::map<QString, std::vector<Action>> runResults;
    // BOM names, listed by tav__data_list with list type 25.
    QStringList boms;
    AssemblyMergeState assemblyMerge;
    // Design flags of the product model: "flex", "microvia", "hdi".
    QStringList designFlags;
    // The measurements' tags changed since they were loaded or saved.
    bool tagsChanged = false;
};

struct Job {
    int id = -1;  // entity id
    QString name;
    QString folder;
    bool library = false;
    std::vector<std::unique_ptr<Step>> steps;
    QString customer;  // job.json "customer"
    bool changed = false;  // unsaved edits besides the report entity
};

struct LogLine {
    std::string level;
    std::string text;
    bool quiet = false;  // written while stdout was off
};

struct Call {
    std::string name;
    std::string args;
};

struct FailureRule {
    std::string name;
    int nth = 0;  // the nth call from now fails; 0: every call
    int status = 0;
    int seen = 0;
};

// Registered module callbacks.
struct Callbacks {
    tav_jvp_free_cb jvpFree = nullptr;
    tav_jvp_val_cb jvpValidate = nullptr;
    tav_jvp_create_cb jvpCreate = nullptr;
    ruv_jvp_read_cb jvpRead = nullptr;
    ruv_jvp_write_cb jvpWrite = nullptr;
    kos_open_jov_cb openJov = nullptr;
    kos_close_jov_cb closeJovPage = nullptr;
    kos_close_jov_cb closeJovData = nullptr;
    kos_enable_redo_undo_cb enableRedoUndo = nullptr;
};

// A report entity of a step: its name and the record that tav_table points at.
struct ReportEntity {
    QString name;
    std::unique_ptr<TavJvpData> record;
};

struct World {
    // Jobs and their entities; entity ids index `entities` (0 is unused).
    std::vector<std::unique_ptr<Job>> jobs;
    std::vector<TavEntity> entities;
    int libraryJobId = -1;
    QString installFolder;
    // The report server's folder that all users share (empty: "reports/share" in the install tree).
    QString reportShareFolder;
    // Report entities by entity id (ruv__vennor_read makes them).
    std::map<int, ReportEntity> reportEntities;
    // Reports: the host's answer to the line command "jov_generate_report" (the demo host and the
    // tests call the module's export there; unset, the command fails), the HTML writer's headings, the files opened in
    // the web browser and the host's folder for temporary files (empty: the system's).
    std::function<int(const QString& job, const QString& step)> generateReportCommand;
    QString htmlHeadingText;
    QString htmlHeadingLogo;
    std::vector<QString> browserOpened;
    QString tempFolder;
    // The report server's generation: whether it is done (the poll asks), how often it was asked,
    // the files fetched from it and the files opened in the system's viewer.
    bool reportServerDone = false;
    int reportServerQueries = 0;
    std::vector<QString> reportServerFetched;
    std::vector<QString> viewerOpened;

    Callbacks callbacks;
    // What the host does after it reloaded checklists of a step on a line command: the demo host
    // hands them to the module's reload export (unset: nothing more).
    std::function<int(int stpid, const char* checklists)> reloadChecklists;
    std::map<int, int> editorPages;  // editor (kos) number -> graphic page

    // Calls, injected failures and the log. Without the journal (a demo session) calls are not
    // recorded: a long session would keep every call of every filter pass.
    std::vector<Call> journal;
    bool journalOn = true;
    std::vector<FailureRule> failures;
    int lastStatus = 0;
    std::string lastStatusText;  // the host's own message for lastStatus, when it gave one
    std::vector<LogLine> log;
    bool stdoutEnabled = true;
    int errSounds = 0;
    FILE* logEcho = nullptr;  // where log lines are echoed (null: nowhere)

    // Configuration: product folders per configuration level (16 user, 8 design centre, 2 system,
    // 1 built-in), host configuration values (gen__cfg_get), design centres by name.
    std::map<int, QString> productFolders;
    std::map<std::string, std::string> config;
    std::map<QString, QString> designCentres;  // name -> folder
    QString currentDesignCentre;

    // Editor and line commands, netlists, display state (BridgeWorld.h).
    BridgeWorld bridge;

    // Editor pages, viewer windows and display switches of the result windows (WindowWorld.h).
    WindowWorld windows;

    // Session settings.
    bool windowsOff = false;
    bool rxlConnected = true;  // the parts library answers
    int templateToleranceMode = 0;  // tav__tpl_tolerance_mode
    // The library merge's tolerance choices (catalogue keys), kept for the records' pointers.
    std::vector<QByteArray> toleranceOptionKeys;
    std::vector<const char*> toleranceOptions;
    // The administrator login service: whether the administrator is logged in (the password's
    // salted hash is the configuration value "admin_password_hash").
    bool adminLoggedIn = false;
    std::map<std::string, std::string> translations;  // catalogue key -> text
    std::map<std::string, std::string> nlsCache;  // stable result storage
    std::map<int, std::string> statusMessages;  // status -> message text

    Job* job(int id) const;
    Step* step(int id) const;
    Job* jobByName(const QString& name) const;
    // Adds an entity and returns its id; keeps tav_table / num_tav_table in step.
    int addEntity(int type, int parent, void* data);
};

World& world();
// Forgets everything: jobs, callbacks, journal, failures, log and settings.
void resetWorld();
// The file of a report entity: "<job folder>/<step>/<name>", empty when the job has no folder.
QString reportEntityPath(int id);
// Writes every report entity of a job through the module's write callback (after its validate
// callback), and beside each the tags of its step's measurements: what the host does when it saves
// the job. The first failing status, or 0.
int saveReportEntities(int jobid);
// Saves the tags of the job's steps whose tags changed, beside their reports: the first failure.
int saveChangedMeasurementTags(int jobid);
// Writes one report entity to path through the module and its measurements' tags beside it.
int saveReportEntity(int id, const QString& path);

}  // namespace host
