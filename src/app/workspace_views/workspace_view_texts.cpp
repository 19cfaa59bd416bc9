/*
 * Turns activities, errors, device tool names and code runs into the localized texts and glyph
 * names the views show. The functions keep no state: the language comes in as an AppLocalizations
 * argument and the result depends on the arguments alone. The device tool functions share one
 * constant table, searched by tool name, and fall back to the name itself or a general glyph for a
 * tool it lacks. The code run title first asks codeRunsRunning() whether something is still going
 * on.
 */
#include "workspace_views/workspace_view_texts.h"

#include <QLatin1String>


namespace tavro {

// The tool's name picks the wording, and a failed call has that finished wording wrapped in the
// "failed" text at the end, so each branch need not care about failure.
QString workspaceActivityLabel(const AppLocalizations& l10n, const WorkspaceActivity& activity) {
  QString wording;
  const QString& name = activity.name();
  if (name == QLatin1String("list_files")) {
    QString path = activity.path().value_or(QString()).trimmed();
    // An empty path, "." and "./" all mean the folder itself and read as the root. Other paths get
    // one closing slash: "src" and "src/" both show as "src/".
    if (path.isEmpty() || path == QLatin1String(".") || path == QLatin1String("./")) {
      wording = l10n.workspaceToolListRoot();
    } else {
      if (!path.endsWith(u'/')) path += u'/';
      wording = l10n.workspaceToolList(path);
    }
  } else if (name == QLatin1String("read_file")) {
    // Falls back to the input's summary when the call has no path of its own, and to an empty text
    // when that is missing too.
    const QString path = activity.path().value_or(activity.inputSummary().value_or(QString()));
    const std::optional<qint64> start = activity.startLine();
    const std::optional<qint64> end = activity.endLine();
    if (activity.running() || !start || !end || *start < 1 || *end < *start)
      wording = l10n.workspaceToolRead(path);
    else
      wording = l10n.workspaceToolReadLines(path, *start, *end);
  } else if (name == QLatin1String("search_files")) {
    const QString query = activity.query().value_or(activity.inputSummary().value_or(QString()));
    // The test is whether a count exists, not whether it is above zero: a search that found 0
    // results still gets the wording with a count.
    wording = activity.resultCount() ? l10n.workspaceToolSearch(query, *activity.resultCount())
                                     : l10n.workspaceToolSearching(query);
  } else {
    wording = l10n.workspaceToolOther(name);
  }
  return activity.failed() ? l10n.workspaceToolFailed(wording) : wording;
}

QString workspaceActivityGlyph(const WorkspaceActivity& activity) {
  // Failure is tested first, so a failed list_files shows "info" and not "folder". Tools not named
  // here end at "file".
  if (activity.failed()) return QStringLiteral("info");
  if (activity.name() == QLatin1String("list_files")) return QStringLiteral("folder");
  if (activity.name() == QLatin1String("search_files")) return QStringLiteral("search");
  return QStringLiteral("file");
}

// Related kinds share a wording, so the text cannot be traced back to one exact kind. A kind added
// to the enum later lands in the default without notice until it gets a case here.
QString workspaceErrorReason(const AppLocalizations& l10n, const WorkspaceException& error) {
  switch (error.kind()) {
    case WorkspaceErrorKind::protectedFile: return l10n.workspaceErrorProtected();
    case WorkspaceErrorKind::outside:
    case WorkspaceErrorKind::invalidPath: return l10n.workspaceErrorOutside();
    case WorkspaceErrorKind::ignored: return l10n.workspaceErrorIgnored();
    case WorkspaceErrorKind::permission:
    case WorkspaceErrorKind::unavailable: return l10n.workspaceErrorPermission();
    case WorkspaceErrorKind::notFile:
    case WorkspaceErrorKind::notDirectory: return l10n.workspaceErrorNotFile();
    case WorkspaceErrorKind::binary: return l10n.workspaceErrorBinary();
    default: return l10n.workspaceErrorOther();
  }
}

bool workspaceActionsOffered(bool guest, PlatformKind platform) { return !guest && platform != PlatformKind::mobile; }

bool workspaceEntryOffered(bool guest, const std::optional<AiFeatures>& features, PlatformKind platform) {
  if (guest || !features || !features->workspace()) return false;
  return platform != PlatformKind::mobile;
}

QString changeBadgeText(const AppLocalizations& l10n, WorkspaceChangeAction action) {
  switch (action) {
    case WorkspaceChangeAction::create: return l10n.buildFileNew();
    case WorkspaceChangeAction::delete_: return l10n.buildFileDeleted();
    // Leaves the switch for the shared return, so the function has a result for every value. With
    // no default, a compiler can warn about an action that lacks a case.
    case WorkspaceChangeAction::update: break;
  }
  return l10n.buildFileModified();
}

// A line's new number is used when it has one, its old number otherwise. A largest number of 120
// has three digits and gives 3 × 7.6 + 10 = 32.8; an empty list measures the single digit of 0 and
// gives 17.6.
double diffGutterWidth(const QList<DiffLine>& lines) {
  int largest = 0;
  for (const DiffLine& line : lines) largest = std::max(largest, line.newLine().value_or(line.oldLine().value_or(0)));
  return double(QString::number(largest).size()) * 7.6 + 10;
}

namespace {

// Holds pointers to member functions instead of texts, so one constant table serves every
// language: the wording is fetched from the AppLocalizations at hand when it is needed.
struct DeviceToolWords {
  const char* tool;
  QString (AppLocalizations::*title)() const;
  QString (AppLocalizations::*description)() const;
  const char* glyph;
};

// A tool needs its title, description and glyph in one row here. The first field is compared
// exactly, including case, so it must equal the name that arrives with the activity.
const DeviceToolWords kDeviceToolWords[] = {
    {"run_command", &AppLocalizations::deviceTitleRunCommand, &AppLocalizations::deviceDescRunCommand, "terminal"},
    {"send_prepared_message", &AppLocalizations::deviceTitleSendMessage, &AppLocalizations::deviceDescSendMessage,
     "paperPlane"},
    {"create_calendar_event", &AppLocalizations::deviceTitleCreateEvent, &AppLocalizations::deviceDescCreateEvent,
     "clock"},
    {"create_reminder", &AppLocalizations::deviceTitleCreateReminder, &AppLocalizations::deviceDescCreateReminder,
     "clock"},
    {"read_calendar", &AppLocalizations::deviceTitleReadCalendar, &AppLocalizations::deviceDescReadCalendar, "clock"},
    {"read_contacts", &AppLocalizations::deviceTitleReadContacts, &AppLocalizations::deviceDescReadContacts,
     "person"},
    {"read_location", &AppLocalizations::deviceTitleReadLocation, &AppLocalizations::deviceDescReadLocation, "globe"},
    {"list_photos", &AppLocalizations::deviceTitleListPhotos, &AppLocalizations::deviceDescListPhotos, "image"},
    {"see_screen", &AppLocalizations::deviceTitleSeeScreen, &AppLocalizations::deviceDescSeeScreen, "monitor"},
    {"control_screen", &AppLocalizations::deviceTitleControlScreen, &AppLocalizations::deviceDescControlScreen,
     "monitor"},
};

// Returns a pointer into the constant table, which the caller does not own, or nullptr for a tool
// without a row; every caller has to handle that.
const DeviceToolWords* deviceToolWordsOf(const QString& tool) {
  for (const DeviceToolWords& words : kDeviceToolWords)
    if (tool == QLatin1String(words.tool)) return &words;
  return nullptr;
}

}  // namespace

QString deviceToolTitle(const AppLocalizations& l10n, const QString& tool) {
  const DeviceToolWords* words = deviceToolWordsOf(tool);
  // Calls the stored member function on the given l10n. An unknown tool yields its raw name, so
  // the person still sees what is being asked.
  return words ? (l10n.*(words->title))() : tool;
}

QString deviceToolDescription(const AppLocalizations& l10n, const QString& tool) {
  const DeviceToolWords* words = deviceToolWordsOf(tool);
  return words ? (l10n.*(words->description))() : tool;
}

QString deviceToolGlyph(const QString& tool) {
  const DeviceToolWords* words = deviceToolWordsOf(tool);
  return QString::fromLatin1(words ? words->glyph : "tablet");
}

QString deviceStateLabel(const AppLocalizations& l10n, DeviceActivityStatus status) {
  switch (status) {
    case DeviceActivityStatus::pendingConsent: return l10n.deviceStatePending();
    case DeviceActivityStatus::running: return l10n.deviceStateRunning();
    case DeviceActivityStatus::done: return l10n.deviceStateDone();
    case DeviceActivityStatus::denied: return l10n.deviceStateDenied();
    case DeviceActivityStatus::failed: return l10n.deviceStateFailed();
    // Expired shares the final return, which also catches a value outside the enum.
    case DeviceActivityStatus::expired: break;
  }
  return l10n.deviceStateExpired();
}

// A text comes out without JSON quotes, so the text "5" and the number 5 look the same. Lists and
// objects become compact JSON on one line.
QString deviceInputText(const Json& value) {
  if (value.is_string()) return fromStd(value.get<std::string>());
  return fromStd(value.dump());
}

// Input that is not an object gives no fields. From {"to": "Ann", "note": " ", "cc": null,
// "count": 0} only "to" and "count" remain: zero and false are values, not blanks. Trimming serves
// the test alone; the text is kept with its spaces.
QList<QPair<QString, QString>> deviceDetailFields(const Json& input) {
  QList<QPair<QString, QString>> fields;
  if (!input.is_object()) return fields;
  for (const auto& [key, value] : input.items()) {
    if (value.is_null()) continue;
    const QString text = deviceInputText(value);
    if (text.trimmed().isEmpty()) continue;
    fields.append({fromStd(key), text});
  }
  return fields;
}

// The live test comes first because a run can still carry the running status in a message that is
// no longer live; it must not read as going on then.
bool codeRunsRunning(const QList<CodeRun>& runs, bool live) {
  if (!live) return false;
  for (const CodeRun& run : runs)
    if (run.status() == CodeRunStatus::running) return true;
  return false;
}

QString codeRunsTitle(const AppLocalizations& l10n, const QList<CodeRun>& runs, bool live) {
  if (codeRunsRunning(runs, live)) return l10n.codeRunsRunning();
  // Zero runs and one run share the plain title; from two on the count is added.
  return runs.size() <= 1 ? l10n.codeRunsTitle() : l10n.codeRunsTitleCount(runs.size());
}

}  // namespace tavro
