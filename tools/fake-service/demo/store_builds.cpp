// Store builds: the overview (quota, accounts, apps), apps with their icon,
// checks and Android key, builds that move one step per read to the scripted
// end, cancel, download addresses, and store accounts. Guests are refused
// with "account_required", everyone while switched off with "build_disabled".
// The log and the failure are kept as what they say and worded in the
// language of each read.
#include "demo/store_builds.h"

#include "demo/content_store.h"
#include "demo/demo_accounts.h"
#include "demo/demo_keys.h"
#include "demo/demo_language.h"
#include "demo/multipart_form.h"

namespace {

using namespace tavro::fake;

const char* const kSbFiles = "https://build-files.tavro.app/";

const DemoWords kSbQueued{"في قائمة الانتظار", "In der Warteschlange", "Queued", "En cola", "En file d'attente", "Na fila"};
const DemoWords kSbFinished{"اكتمل الإنشاء", "Build abgeschlossen", "Build finished", "Compilación terminada",
                            "Compilation terminée", "Compilação concluída"};
const DemoWords kSbFailed{"فشل: {}", "Fehlgeschlagen: {}", "Failed: {}", "Error: {}", "Échec : {}", "Falha: {}"};
const DemoWords kSbStopped{"توقّفت آلة الإنشاء: {}", "Die Build-Maschine hat angehalten: {}",
                           "The build machine stopped: {}", "La máquina de compilación se detuvo: {}",
                           "La machine de compilation s'est arrêtée : {}", "A máquina de compilação parou: {}"};

// What the service says as each step starts.
const DemoWords* sbStepWords(const std::string& step) {
  static const std::pair<const char*, DemoWords> kSteps[] = {
      {"preparing",
       {"جارٍ تجهيز المشروع", "Projekt wird vorbereitet", "Preparing the project", "Preparando el proyecto",
        "Préparation du projet", "Preparando o projeto"}},
      {"building_android",
       {"جارٍ إنشاء ملفات Android", "Android-Dateien werden erstellt", "Building the Android files",
        "Compilando los archivos de Android", "Compilation des fichiers Android", "Compilando os arquivos Android"}},
      {"signing",
       {"جارٍ توقيع تطبيق iOS", "Die iOS-App wird signiert", "Signing the iOS app", "Firmando la app de iOS",
        "Signature de l'app iOS", "Assinando o app iOS"}},
      {"building_ios",
       {"جارٍ إنشاء ملف iOS", "Die iOS-Datei wird erstellt", "Building the iOS file", "Compilando el archivo de iOS",
        "Compilation du fichier iOS", "Compilando o arquivo iOS"}},
      {"uploading",
       {"جارٍ رفع الملفات", "Dateien werden hochgeladen", "Uploading the files", "Subiendo los archivos",
        "Envoi des fichiers", "Enviando os arquivos"}},
      {"publishing_google",
       {"جارٍ الإرسال إلى Google Play", "Übertragung an Google Play", "Sending to Google Play",
        "Enviando a Google Play", "Envoi vers Google Play", "Enviando para o Google Play"}},
      {"publishing_apple",
       {"جارٍ الإرسال إلى App Store Connect", "Übertragung an App Store Connect", "Sending to App Store Connect",
        "Enviando a App Store Connect", "Envoi vers App Store Connect", "Enviando para o App Store Connect"}},
  };
  for (const auto& [key, words] : kSteps)
    if (step == key) return &words;
  return nullptr;
}

// What the build machine runs for a step, as it echoes it; none for the
// steps the service does itself.
const char* sbStepCommand(const std::string& step) {
  if (step == "building_android") return "$ ./gradlew bundleRelease assembleRelease";
  if (step == "signing") return "$ codesign --sign \"Apple Distribution\" App.app";
  if (step == "building_ios") return "$ xcodebuild -scheme App -configuration Release archive";
  return nullptr;
}

// A log line or a failure as kept: what it says ("queued", "step", "finished",
// "failed", "stopped") and its value (a step key, an error code).
Json sbSaying(const std::string& what, const std::string& value = {}) { return {{"what", what}, {"value", value}}; }

std::string sbWorded(const Json& saying, const std::string& language) {
  const std::string what = saying.value("what", ""), value = saying.value("value", "");
  if (what == "queued") return kSbQueued.in(language);
  if (what == "finished") return kSbFinished.in(language);
  if (what == "failed") return demoFill(kSbFailed.in(language), value);
  if (what == "stopped") return demoFill(kSbStopped.in(language), value);
  const DemoWords* step = sbStepWords(value);
  return step ? step->in(language) : value;
}

// A record as the service sends it, in the request's language: without the
// demo's own keys, an event's message and a build's failure worded, an app's
// last build too.
Json sbPublic(const Json& record, const std::string& language) {
  Json copy = record;
  for (const char* key : {"_steps", "_read", "_says", "_failure"}) copy.erase(key);
  if (record.contains("_says")) copy["message"] = sbWorded(record["_says"], language);
  if (record.contains("_failure")) copy["error_message"] = sbWorded(record["_failure"], language);
  if (copy.contains("last_build") && copy["last_build"].is_object())
    copy["last_build"] = sbPublic(copy["last_build"], language);
  return copy;
}

Json sbPublicEvents(const std::vector<Json>& events, const std::string& language) {
  Json out = Json::array();
  for (const Json& event : events) out.push_back(sbPublic(event, language));
  return out;
}

void sbSeed(StoreBuildContent& c) {
  c.accounts.push_back({{"id", 1},
                        {"kind", "google"},
                        {"label", "cafe-creme@cafe-creme.iam.gserviceaccount.com"},
                        {"status", "ok"},
                        {"checked_at", isoNow()}});
  c.apps.push_back({{"id", 7},
                    {"name", "Café Crème"},
                    {"android_package", "com.cafecreme.app"},
                    {"ios_bundle_id", nullptr},
                    {"version_name", "1.0.0"},
                    {"next_build_number", 1},
                    {"conversation_id", "c_2"},
                    {"message_id", "m_4"},
                    {"theme_color", "#6B3E26"},
                    {"background_color", "#FFF8F0"},
                    {"orientation", "portrait"},
                    {"locale", "fr"},
                    {"google_account_id", 1},
                    {"google_track", "internal"},
                    {"google_release_status", "draft"},
                    {"listing", {{"title", "Café Crème"}}},
                    {"keystore",
                     {{"origin", "generated"},
                      {"alias", "upload"},
                      {"sha1", "3A:1F:9C:42:7B:0D:55:E1:2C:88:41:6A:90:BB:3E:72:19:C4:D0:07"},
                      {"sha256", "8E:21:4C:9A:07:F3:5D:B6:11:2E:C8:90:4A:7F:63:D5:0B:E9:28:44:1C:76:A3:5F:92:0E:"
                                 "BD:48:C1:37:6A:F0"},
                      {"created_at", isoNow()}}},
                    {"stack", "web"}});
}

bool sbGuest(FakeService& svc, const Request& request) {
  if (const std::optional<std::string> id = demoAccountFor(svc, request)) {
    const DemoAccounts& all = demoAccounts(svc);
    const auto it = all.accounts.find(*id);
    return it != all.accounts.end() && it->second.user.value("is_guest", false);
  }
  return demoBearer(request).rfind("guest", 0) == 0;
}

using SbHandler = std::function<Response(StoreBuildDemo&, StoreBuildContent&, const Request&)>;

Handler sbRoute(FakeService& svc, SbHandler handler) {
  return [service = &svc, handler = std::move(handler)](const Request& request) {
    std::lock_guard lock(service->state().lock());
    const std::string key = demoAccountKey(*service, request);
    if (key.empty()) return demoUnauthenticated();
    if (sbGuest(*service, request))
      return Response::error(403, "account_required", "Store builds need a Tavro account.");
    StoreBuildDemo& demo = service->state().slot<StoreBuildDemo>();
    if (!demo.enabled) return Response::error(503, "build_disabled", "Store builds are paused.");
    auto [it, fresh] = demo.accounts.try_emplace(key);
    if (fresh) sbSeed(it->second);
    return handler(demo, it->second, request);
  };
}

// The scripted refusal of the next app save, taken once; null when none.
Json sbTakeSaveRefusal(StoreBuildDemo& demo) {
  if (!demo.refuseSaveWith.is_object()) return Json();
  Json errors = demo.refuseSaveWith;
  demo.refuseSaveWith = Json();
  return errors;
}

Json* sbApp(StoreBuildContent& c, const std::string& id) {
  for (Json& app : c.apps)
    if (app.contains("id") && (app["id"].is_string() ? app["id"].get<std::string>() : app["id"].dump()) == id)
      return &app;
  return nullptr;
}

Json* sbAccount(StoreBuildContent& c, const std::string& id) {
  for (Json& account : c.accounts)
    if (account.contains("id") &&
        (account["id"].is_string() ? account["id"].get<std::string>() : account["id"].dump()) == id)
      return &account;
  return nullptr;
}

// A store that refuses an account: 422 "account_invalid" with the field's error.
Response sbAccountRefused(const char* field, const std::string& error) {
  return Response::json({{"code", "account_invalid"},
                         {"message", "The store refused this account."},
                         {"errors", {{field, {error}}}}},
                        422);
}

std::string sbIdText(const Json& id) { return id.is_string() ? id.get<std::string>() : id.dump(); }

void sbCopyAppFields(Json& app, const Json& body) {
  if (!body.is_object()) return;
  for (const auto& [key, value] : body.items())
    if (key != "id" && key != "keystore" && key != "last_build" && key != "icon_url") app[key] = value;
}

Json sbChecklist(StoreBuildDemo& demo, const Json& app) {
  if (const auto it = demo.checklists.find(sbIdText(app["id"])); it != demo.checklists.end()) return it->second;
  auto item = [](const char* key, bool ok) { return Json{{"key", key}, {"status", ok ? "ok" : "missing"}}; };
  Json list = Json::array({item("creation", true), item("stack", true), item("icon", app.contains("icon_url"))});
  if (app.value("android_package", Json()).is_string()) {
    list.push_back(item("android_package", true));
    list.push_back(item("keystore", app.contains("keystore")));
  }
  if (app.value("ios_bundle_id", Json()).is_string()) {
    list.push_back(item("ios_bundle_id", true));
    list.push_back(item("apple_account", !app.value("apple_account_id", Json()).is_null()));
    list.push_back(item("apple_bundle_id", app.value("_bundle_registered", false)));
  }
  return list;
}

Json sbKeystore(const std::string& origin, const std::string& alias) {
  return {{"origin", origin},
          {"alias", alias},
          {"sha1", "5C:20:AA:13:9E:41:07:D2:6B:F8:33:C1:90:4E:7A:12:58:BD:06:E3"},
          {"sha256", "1B:7E:C2:45:90:3D:A8:6F:14:E2:59:0C:B7:83:2A:D6:4F:91:08:C3:75:2E:BA:64:19:F0:D8:33:5A:C7:"
                     "0E:82"},
          {"created_at", isoNow()}};
}

// One read moves a build one step: queued, then each planned step, then the end.
void sbAdvance(StoreBuildDemo& demo, StoreBuildContent& c, Json& build) {
  const std::string status = build.value("status", "");
  if (status != "queued" && status != "running") return;
  const Json steps = build.value("_steps", Json::array());
  const int read = build.value("_read", 0);
  build["_read"] = read + 1;
  const std::string id = sbIdText(build["id"]);
  // The service's own lines are worded for the reader; the build machine's
  // output is what its tools print, the same in every language.
  auto log = [&](const Json& saying, const std::string& step) {
    c.events[id].push_back(
        {{"level", "info"}, {"_says", saying}, {"source", "service"}, {"step", step}, {"created_at", isoNow()}});
  };
  auto output = [&](const std::string& line, const std::string& step) {
    c.events[id].push_back(
        {{"level", "info"}, {"message", line}, {"source", "runner"}, {"step", step}, {"created_at", isoNow()}});
  };
  const bool stopHere = !demo.failAtStep.empty() && build.value("step", "") == demo.failAtStep;
  if (read < int(steps.size()) && !stopHere) {
    const std::string step = steps[size_t(read)];
    if (status == "queued") build["started_at"] = isoNow();
    build["status"] = "running";
    build["step"] = step;
    build["progress"] = 100 * read / int(steps.size());
    log(sbSaying("step", step), step);
    if (const char* command = sbStepCommand(step)) output(command, step);
    return;
  }
  const std::string endStatus = stopHere ? std::string("failed") : demo.endStatus;
  build["status"] = endStatus;
  build["finished_at"] = isoNow();
  if (!stopHere) build["progress"] = 100;
  const Json targets = build.value("targets", Json::array());
  if (endStatus == "succeeded") {
    Json artifacts = Json::array();
    for (const Json& target : targets)
      artifacts.push_back({{"kind", target}, {"size", 24117248}, {"expires_at", isoInMinutes(demo.artifactSeconds / 60)}});
    build["artifacts"] = artifacts;
    // Every file was made: each target's result is "ok", as the stores' are.
    Json results = Json::object();
    for (const Json& target : targets)
      if (target.is_string()) results[target.get<std::string>()] = {{"status", "ok"}};
    if (build["publish"].value("google", false))
      results["google"] = {{"status", "ok"}, {"track", "internal"}, {"release_status", "draft"}, {"version_code", 1}};
    if (build["publish"].value("apple", false)) results["apple"] = {{"status", "ok"}};
    build["results"] = results;
    log(sbSaying("finished"), "uploading");
  } else if (endStatus == "failed") {
    build["error_code"] = demo.endError;
    build["_failure"] = sbSaying("stopped", demo.endError);
    c.events[id].push_back({{"level", "error"},
                            {"_says", sbSaying("failed", demo.endError)},
                            {"source", "service"},
                            {"created_at", isoNow()}});
  }
  if (demo.endResults.is_object()) build["results"] = demo.endResults;
  if (Json* app = sbApp(c, sbIdText(build["app_id"]))) (*app)["last_build"] = build;
}

Json sbPlannedSteps(const Json& targets, bool google, bool apple) {
  Json steps = Json::array({"preparing"});
  bool ipa = false, other = false;
  for (const Json& t : targets) (t == "ios_ipa" ? ipa : other) = true;
  if (other) steps.push_back("building_android");
  if (ipa) {
    steps.push_back("signing");
    steps.push_back("building_ios");
  }
  steps.push_back("uploading");
  if (google) steps.push_back("publishing_google");
  if (apple) steps.push_back("publishing_apple");
  return steps;
}

std::string sbFormField(const Request& request, const std::string& name) {
  FormFile part;
  return formFile(request, name, part) ? part.bytes : std::string();
}

}  // namespace

TAVRO_FAKE_MODULE(store_builds) {
  svc.serviceRoute("GET", "/api/build", sbRoute(svc, [](StoreBuildDemo& demo, StoreBuildContent& c, const Request& r) {
                     Json apps = Json::array();
                     for (const Json& app : c.apps) apps.push_back(sbPublic(app, demoLanguageOf(r)));
                     return Response::json({{"enabled", true},
                                            {"allowed", true},
                                            {"quota", {{"used", c.used}, {"limit", demo.limit}, {"resets_at", isoNow()}}},
                                            {"accounts", c.accounts},
                                            {"apps", apps}});
                   }));
  svc.serviceRoute("GET", "/api/build/builds", sbRoute(svc, [](StoreBuildDemo&, StoreBuildContent& c, const Request& r) {
                     const std::string app = r.param("app");
                     Json builds = Json::array();
                     for (auto it = c.builds.rbegin(); it != c.builds.rend(); ++it)
                       if (sbIdText(it->second["app_id"]) == app)
                         builds.push_back(sbPublic(it->second, demoLanguageOf(r)));
                     return Response::json({{"builds", builds}});
                   }));
  svc.serviceRoute("GET", "/api/build/builds/([^/]+)",
                   sbRoute(svc, [](StoreBuildDemo& demo, StoreBuildContent& c, const Request& r) {
                     const auto it = c.builds.find(r.captures[0]);
                     if (it == c.builds.end()) return Response::error(404, "not_found", "No such build");
                     sbAdvance(demo, c, it->second);
                     const std::string language = demoLanguageOf(r);
                     return Response::json({{"build", sbPublic(it->second, language)},
                                            {"events", sbPublicEvents(c.events[r.captures[0]], language)}});
                   }));
  svc.serviceRoute("POST", "/api/build/builds/([^/]+)/cancel",
                   sbRoute(svc, [](StoreBuildDemo&, StoreBuildContent& c, const Request& r) {
                     const auto it = c.builds.find(r.captures[0]);
                     if (it == c.builds.end()) return Response::error(404, "not_found", "No such build");
                     Json& build = it->second;
                     const std::string status = build.value("status", "");
                     if (status == "queued" || status == "running") {
                       // A build cancelled before it started is not counted.
                       if (status == "queued") --c.used;
                       build["status"] = "cancelled";
                       build["error_code"] = "cancelled";
                       build["finished_at"] = isoNow();
                       if (Json* app = sbApp(c, sbIdText(build["app_id"]))) (*app)["last_build"] = build;
                     }
                     return Response::json({{"build", sbPublic(build, demoLanguageOf(r))}});
                   }));
  svc.serviceRoute("GET", "/api/build/builds/([^/]+)/artifacts/([^/]+)",
                   sbRoute(svc, [](StoreBuildDemo&, StoreBuildContent& c, const Request& r) {
                     const auto it = c.builds.find(r.captures[0]);
                     if (it == c.builds.end()) return Response::error(404, "not_found", "No such build");
                     return Response::json({{"url", std::string(kSbFiles) + r.captures[0] + "/" + r.captures[1]}});
                   }));
  svc.serviceRoute("POST", "/api/build/apps", sbRoute(svc, [](StoreBuildDemo& demo, StoreBuildContent& c, const Request& r) {
                     if (Json errors = sbTakeSaveRefusal(demo); !errors.is_null())
                       return Response::json({{"message", "Some fields are invalid."}, {"errors", errors}}, 422);
                     const Json body = r.json();
                     if (trimmed(textOf(body, "name")).empty()) return demoFieldError("name", "The name is required.");
                     Json app = {{"id", c.newId("app_")}, {"next_build_number", 1}, {"version_name", "1.0.0"}};
                     sbCopyAppFields(app, body);
                     c.apps.insert(c.apps.begin(), app);
                     return Response::json({{"app", sbPublic(app, demoLanguageOf(r))}}, 201);
                   }));
  svc.serviceRoute("PATCH", "/api/build/apps/([^/]+)",
                   sbRoute(svc, [](StoreBuildDemo& demo, StoreBuildContent& c, const Request& r) {
                     Json* app = sbApp(c, r.captures[0]);
                     if (!app) return Response::error(404, "not_found", "No such app");
                     if (Json errors = sbTakeSaveRefusal(demo); !errors.is_null())
                       return Response::json({{"message", "Some fields are invalid."}, {"errors", errors}}, 422);
                     sbCopyAppFields(*app, r.json());
                     return Response::json({{"app", sbPublic(*app, demoLanguageOf(r))}});
                   }));
  svc.serviceRoute("DELETE", "/api/build/apps/([^/]+)",
                   sbRoute(svc, [](StoreBuildDemo&, StoreBuildContent& c, const Request& r) {
                     const auto before = c.apps.size();
                     std::erase_if(c.apps, [&](const Json& app) { return sbIdText(app["id"]) == r.captures[0]; });
                     if (c.apps.size() == before) return Response::error(404, "not_found", "No such app");
                     return Response::noContent();
                   }));
  svc.serviceRoute("POST", "/api/build/apps/([^/]+)/icon",
                   sbRoute(svc, [](StoreBuildDemo&, StoreBuildContent& c, const Request& r) {
                     Json* app = sbApp(c, r.captures[0]);
                     if (!app) return Response::error(404, "not_found", "No such app");
                     FormFile icon;
                     if (!formFile(r, "icon", icon) || icon.bytes.empty())
                       return demoFieldError("icon", "Choose an image.");
                     (*app)["icon_url"] = std::string(kSbFiles) + "icons/" + r.captures[0] + ".png";
                     return Response::json({{"app", sbPublic(*app, demoLanguageOf(r))}});
                   }));
  svc.serviceRoute("POST", "/api/build/apps/([^/]+)/check",
                   sbRoute(svc, [](StoreBuildDemo& demo, StoreBuildContent& c, const Request& r) {
                     Json* app = sbApp(c, r.captures[0]);
                     if (!app) return Response::error(404, "not_found", "No such app");
                     return Response::json({{"checklist", sbChecklist(demo, *app)}});
                   }));
  svc.serviceRoute("POST", "/api/build/apps/([^/]+)/apple/bundle-id",
                   sbRoute(svc, [](StoreBuildDemo& demo, StoreBuildContent& c, const Request& r) {
                     Json* app = sbApp(c, r.captures[0]);
                     if (!app) return Response::error(404, "not_found", "No such app");
                     if (!(*app).value("ios_bundle_id", Json()).is_string())
                       return Response::error(422, "invalid", "The app has no iOS identifier.");
                     (*app)["_bundle_registered"] = true;
                     return Response::json({{"checklist", sbChecklist(demo, *app)}});
                   }));
  svc.serviceRoute("POST", "/api/build/apps/([^/]+)/builds",
                   sbRoute(svc, [](StoreBuildDemo& demo, StoreBuildContent& c, const Request& r) {
                     Json* app = sbApp(c, r.captures[0]);
                     if (!app) return Response::error(404, "not_found", "No such app");
                     if (demo.refuseStartWith.is_array())
                       return Response::json({{"code", "not_ready"},
                                              {"message", "Some checks must be fixed first."},
                                              {"checklist", demo.refuseStartWith}},
                                             422);
                     if (c.used >= demo.limit)
                       return Response::error(429, "quota_exceeded", "Monthly limit reached.");
                     const Json body = r.json();
                     const Json targets = body.value("targets", Json::array());
                     if (!targets.is_array() || targets.empty())
                       return demoFieldError("targets", "Choose at least one file.");
                     const Json publish = body.value("publish", Json::object());
                     const bool google = publish.value("google", false), apple = publish.value("apple", false);
                     ++c.used;
                     const int number = (*app).value("next_build_number", 1);
                     (*app)["next_build_number"] = number + 1;
                     Json build = {{"id", c.newId("b_")},
                                   {"app_id", (*app)["id"]},
                                   {"status", "queued"},
                                   {"progress", 0},
                                   {"targets", targets},
                                   {"publish", {{"google", google}, {"apple", apple}}},
                                   {"version_name", (*app).value("version_name", "1.0.0")},
                                   {"build_number", number},
                                   {"queued_at", isoNow()},
                                   {"_steps", sbPlannedSteps(targets, google, apple)},
                                   {"_read", 0}};
                     if (body.contains("message_id")) build["message_id"] = body["message_id"];
                     const std::string id = build["id"];
                     c.builds[id] = build;
                     c.events[id] = {{{"level", "info"},
                                      {"_says", sbSaying("queued")},
                                      {"source", "service"},
                                      {"created_at", isoNow()}}};
                     (*app)["last_build"] = build;
                     return Response::json({{"build", sbPublic(build, demoLanguageOf(r))}}, 201);
                   }));
  svc.serviceRoute("POST", "/api/build/apps/([^/]+)/keystore",
                   sbRoute(svc, [](StoreBuildDemo& demo, StoreBuildContent& c, const Request& r) {
                     Json* app = sbApp(c, r.captures[0]);
                     if (!app) return Response::error(404, "not_found", "No such app");
                     const bool multipart = r.header("Content-Type").rfind("multipart/", 0) == 0;
                     const bool replace =
                         multipart ? sbFormField(r, "replace") == "1" : r.json().value("replace", false);
                     if (app->contains("keystore") && !replace)
                       return Response::error(409, "keystore_exists", "The app already has a key.");
                     if (multipart) {
                       FormFile key;
                       if (!formFile(r, "p12", key) || key.bytes.empty())
                         return demoFieldError("p12", "Choose the key file.");
                       if (sbFormField(r, "store_password").empty())
                         return demoFieldError("store_password", "Enter the password.");
                       if (!demo.keyStorePassword.empty() && sbFormField(r, "store_password") != demo.keyStorePassword)
                         return Response::error(422, "keystore_invalid", "The key store could not be opened.");
                       const std::string alias = sbFormField(r, "alias");
                       (*app)["keystore"] = sbKeystore("imported", alias.empty() ? "upload" : alias);
                     } else {
                       if (!r.json().value("generate", false)) return demoFieldError("generate", "Nothing to do.");
                       (*app)["keystore"] = sbKeystore("generated", "upload");
                     }
                     return Response::json({{"keystore", (*app)["keystore"]}}, 201);
                   }));
  svc.serviceRoute("GET", "/api/build/apps/([^/]+)/keystore/download",
                   sbRoute(svc, [](StoreBuildDemo&, StoreBuildContent& c, const Request& r) {
                     Json* app = sbApp(c, r.captures[0]);
                     if (!app || !app->contains("keystore")) return Response::error(404, "not_found", "No key");
                     return Response::json({{"url", std::string(kSbFiles) + "keys/" + r.captures[0] + ".p12"}});
                   }));
  svc.serviceRoute("POST", "/api/build/accounts/apple",
                   sbRoute(svc, [](StoreBuildDemo& demo, StoreBuildContent& c, const Request& r) {
                     FormFile key;
                     if (!formFile(r, "p8", key) || key.bytes.empty()) return demoFieldError("p8", "Choose the key.");
                     const std::string keyId = sbFormField(r, "key_id");
                     if (keyId.empty()) return demoFieldError("key_id", "Enter the key ID.");
                     if (sbFormField(r, "issuer_id").empty()) return demoFieldError("issuer_id", "Enter the issuer ID.");
                     // The store's check: a PKCS#8 key, not revoked.
                     if (key.bytes.find("-----BEGIN PRIVATE KEY-----") == std::string::npos ||
                         demo.revokedKeyIds.count(keyId))
                       return sbAccountRefused("p8", "Apple answered 401: the key was revoked or never existed.");
                     Json account = {{"id", c.newId("acc_")},
                                     {"kind", "apple"},
                                     {"label", "Key " + keyId},
                                     {"status", "ok"},
                                     {"checked_at", isoNow()}};
                     c.accounts.push_back(account);
                     return Response::json({{"account", account}}, 201);
                   }));
  svc.serviceRoute("POST", "/api/build/accounts/google",
                   sbRoute(svc, [](StoreBuildDemo&, StoreBuildContent& c, const Request& r) {
                     FormFile key;
                     if (!formFile(r, "json", key)) return demoFieldError("json", "Choose the key file.");
                     const Json parsed = Json::parse(key.bytes, nullptr, false);
                     if (!parsed.is_object() || !parsed.value("client_email", Json()).is_string())
                       return demoFieldError("json", "This is not a service account key.");
                     if (parsed.value("private_key", std::string()).empty())
                       return sbAccountRefused("json", "Google answered invalid_grant: the key has no private key.");
                     Json account = {{"id", c.newId("acc_")},
                                     {"kind", "google"},
                                     {"label", parsed["client_email"]},
                                     {"status", "ok"},
                                     {"checked_at", isoNow()}};
                     c.accounts.push_back(account);
                     return Response::json({{"account", account}}, 201);
                   }));
  svc.serviceRoute("POST", "/api/build/accounts/([^/]+)/check",
                   sbRoute(svc, [](StoreBuildDemo&, StoreBuildContent& c, const Request& r) {
                     Json* account = sbAccount(c, r.captures[0]);
                     if (!account) return Response::error(404, "not_found", "No such account");
                     (*account)["status"] = "ok";
                     (*account)["checked_at"] = isoNow();
                     return Response::json({{"account", *account}});
                   }));
  svc.serviceRoute("DELETE", "/api/build/accounts/([^/]+)",
                   sbRoute(svc, [](StoreBuildDemo&, StoreBuildContent& c, const Request& r) {
                     const auto before = c.accounts.size();
                     std::erase_if(c.accounts, [&](const Json& a) { return sbIdText(a["id"]) == r.captures[0]; });
                     if (c.accounts.size() == before) return Response::error(404, "not_found", "No such account");
                     return Response::noContent();
                   }));
}
