#include "content_store.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "demo_keys.h"

namespace tavro::fake {

namespace {

std::string isoAgo(int minutes) {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - minutes * 60;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char out[32];
  std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return out;
}

Json message(const std::string& id, const std::string& role, const std::string& content, int minutesAgo) {
  Json m = {
      {"id", id}, {"role", role}, {"content", content}, {"status", "complete"}, {"created_at", isoAgo(minutesAgo)}};
  if (role == "assistant") m["tier"] = "default";
  return m;
}

// A little of everything the screens show: a starred conversation, one in a
// project with a published page, an unread one, two memories.
void seed(AccountContent& a, const std::string& host) {
  a.projects.push_back({{"id", "p_1"},
                        {"name", "Site du café"},
                        {"description", "La vitrine du Café Crème"},
                        {"instructions", "Réponds en français, ton chaleureux."},
                        {"updated_at", isoAgo(300)},
                        {"shared_with_organization", false},
                        {"owned", true}});
  a.projectFiles["p_1"] = {
      {{"id", "f_1"}, {"name", "menu.pdf"}, {"kind", "pdf"}, {"mime", "application/pdf"}, {"size", 48213}}};

  a.conversations.push_back({{"id", "c_2"},
                             {"title", "Page d'accueil du café"},
                             {"updated_at", isoAgo(30)},
                             {"starred", false},
                             {"project_id", "p_1"},
                             {"unread", false}});
  a.messages["c_2"] = {
      message("m_3", "user", "Fais une page d'accueil pour le Café Crème.", 31),
      message("m_4", "assistant",
              "Voici une première version :\n\n```html\n<!doctype html>\n<html lang=\"fr\"><head><meta "
              "charset=\"utf-8\"><title>Café Crème</title></head>\n<body><h1>Café Crème</h1><p>Torréfié sur place, "
              "servi avec le sourire.</p></body></html>\n```\n",
              30)};
  a.publications.push_back({{"slug", "pub_1"},
                            {"url", "http://" + host + "/sites/cafe-creme"},
                            {"subdomain", "cafe-creme"},
                            {"message_id", "m_4"},
                            {"version", 1},
                            {"conversation_id", "c_2"},
                            {"title", "Café Crème"},
                            {"published_at", isoAgo(29)}});

  a.conversations.push_back({{"id", "c_1"},
                             {"title", "Idées de recettes d'automne"},
                             {"updated_at", isoAgo(120)},
                             {"starred", true},
                             {"project_id", nullptr},
                             {"unread", false}});
  a.messages["c_1"] = {message("m_1", "user", "Des idées de soupes d'automne ?", 121),
                       message("m_2", "assistant",
                               "Trois classiques :\n\n- **Potiron** et lait de coco\n- Poireaux et pommes de terre\n"
                               "- Châtaignes et champignons",
                               120)};

  a.conversations.push_back({{"id", "c_3"},
                             {"title", "Plan de révision"},
                             {"updated_at", isoAgo(2880)},
                             {"starred", false},
                             {"project_id", nullptr},
                             {"unread", true}});
  a.messages["c_3"] = {
      message("m_5", "user", "Aide-moi à réviser l'histoire en deux semaines.", 2881),
      message("m_6", "assistant", "Semaine 1 : les grandes périodes. Semaine 2 : les dates clés.", 2880)};

  a.memories = {{{"id", "mem_1"},
                 {"content", "Préfère les réponses courtes."},
                 {"created_at", isoAgo(10000)},
                 {"updated_at", isoAgo(10000)}},
                {{"id", "mem_2"},
                 {"content", "Tient un café à Lyon."},
                 {"created_at", isoAgo(9000)},
                 {"updated_at", isoAgo(9000)}}};

  a.automations = {{{"id", "auto_1"},
                    {"title", "Revue de presse"},
                    {"prompt", "Résume l'actualité de la restauration à Lyon."},
                    {"kind", "task"},
                    {"schedule", {{"frequency", "daily"}, {"time", "08:00"}}},
                    {"status", "active"},
                    {"notify_email", true},
                    {"next_run_at", isoAgo(-600)},
                    {"conversation_id", "c_1"},
                    {"running", false},
                    {"last_run", {{"at", isoAgo(840)}, {"status", "ok"}, {"excerpt", "Trois ouvertures cette semaine."}}}},
                   {{"id", "auto_2"},
                    {"title", "Commander le café"},
                    {"prompt", "Penser à commander le café vert."},
                    {"kind", "reminder"},
                    {"schedule", {{"frequency", "weekly"}, {"time", "09:30"}, {"weekdays", {1, 4}}}},
                    {"status", "paused"},
                    {"notify_email", false},
                    {"running", false}}};
}

}  // namespace

Json* findById(std::vector<Json>& list, const std::string& id) {
  for (Json& entry : list)
    if (entry.value("id", "") == id) return &entry;
  return nullptr;
}

bool eraseById(std::vector<Json>& list, const std::string& id) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const Json& e) { return e.value("id", "") == id; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

std::string isoNow() { return isoAgo(0); }

std::string isoInMinutes(int minutes) { return isoAgo(-minutes); }

std::string textOf(const Json& body, const char* key, const std::string& fallback) {
  if (!body.is_object()) return fallback;
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::string trimmed(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return {};
  return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

Json* AccountContent::conversation(const std::string& id) { return findById(conversations, id); }
Json* AccountContent::project(const std::string& id) { return findById(projects, id); }

Json* AccountContent::message(const std::string& id, std::string* conversationId) {
  for (auto& [conversation, list] : messages)
    if (Json* m = findById(list, id)) {
      if (conversationId) *conversationId = conversation;
      return m;
    }
  return nullptr;
}

Json* AccountContent::publicationOfMessage(const std::string& messageId) {
  for (Json& p : publications)
    if (p.value("message_id", "") == messageId) return &p;
  return nullptr;
}

Handler forAccount(FakeService& svc, AccountHandler handler) {
  return [service = &svc, handler = std::move(handler)](const Request& request) {
    std::lock_guard lock(service->state().lock());
    const std::string key = demoAccountKey(*service, request);
    if (key.empty()) return Response::error(401, "unauthenticated", "Sign in first");
    ContentStore& store = service->state().slot<ContentStore>();
    auto [it, fresh] = store.accounts.try_emplace(key);
    if (fresh) seed(it->second, request.header("Host"));
    return handler(it->second, request);
  };
}

}  // namespace tavro::fake
