/*
 * Keeps each signed-in account's projects, conversations, messages, memories and automations, and
 * starts an account with sample data in the language of its first request. Routes reach that data
 * through `forAccount`, which takes the state lock, finds or creates the account, brings the
 * samples into the request's language and only then runs the route's handler. A language change
 * seeds two throwaway accounts, one in the old and one in the new language, and replaces the texts
 * that still equal the old sample. This works because sample ids are the same in all languages.
 * The remaining helpers look up, erase and read records for handlers, whose pointers into the
 * lists last only until a list changes.
 */
#include "content_store.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "demo_keys.h"
#include "demo_language.h"

namespace tavro::fake {

namespace {

// Formats a UTC time, hence the fixed "Z". At 12:00:00Z, 90 gives 10:30:00Z; a negative number
// gives a time ahead, which `isoInMinutes` relies on.
std::string isoAgo(int minutes) {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) - minutes * 60;
  std::tm tm{};
  // `gmtime_r` fills the caller's struct, while plain `gmtime` would share one static buffer
  // between threads.
  gmtime_r(&t, &tm);
  char out[32];
  std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return out;
}

Json message(const std::string& id, const std::string& role, const std::string& content, int minutesAgo) {
  Json m = {
      {"id", id}, {"role", role}, {"content", content}, {"status", "complete"}, {"created_at", isoAgo(minutesAgo)}};
  // Only replies carry a tier; a user message has no such key at all.
  if (role == "assistant") m["tier"] = "default";
  return m;
}

// The sample content's texts in one language.
struct SeedTexts {
  // Compared whole with the requested language, and also written into the lang attribute of the
  // sample web page.
  const char* lang;
  const char* projectName;
  const char* projectDescription;
  const char* projectInstructions;
  const char* homeTitle;
  const char* homeAsk;
  // Stands before the fenced HTML block in the sample reply, which is why the texts end in a
  // colon.
  const char* homeIntro;
  // Goes into the sample page's paragraph without escaping, so it has to be valid as HTML text.
  const char* homeTagline;
  const char* recipesTitle;
  const char* recipesAsk;
  const char* recipesReply;
  const char* reviewTitle;
  const char* reviewAsk;
  const char* reviewReply;
  const char* memoryShort;
  const char* memoryCafe;
  const char* pressTitle;
  const char* pressPrompt;
  const char* pressExcerpt;
  const char* orderTitle;
  const char* orderPrompt;
  const char* reminderTitle;  // the reminder a scripted reply sets
  const char* reminderPrompt;
};

// Rows are filled by position and all fields have the same type, so a swapped or skipped text
// compiles and shows up in the wrong place. English has to stay at index 1, as `seedTexts` falls
// back to that index.
constexpr SeedTexts kSeedTexts[] = {
    {"fr", "Site du café", "La vitrine du Café Crème", "Réponds en français, ton chaleureux.",
     "Page d'accueil du café", "Fais une page d'accueil pour le Café Crème.", "Voici une première version :",
     "Torréfié sur place, servi avec le sourire.", "Idées de recettes d'automne", "Des idées de soupes d'automne ?",
     "Trois classiques :\n\n- **Potiron** et lait de coco\n- Poireaux et pommes de terre\n- Châtaignes et champignons",
     "Plan de révision", "Aide-moi à réviser l'histoire en deux semaines.",
     "Semaine 1 : les grandes périodes. Semaine 2 : les dates clés.", "Préfère les réponses courtes.",
     "Tient un café à Lyon.", "Revue de presse", "Résume l'actualité de la restauration à Lyon.",
     "Trois ouvertures cette semaine.", "Commander le café", "Penser à commander le café vert.",
     "Prendre un parapluie", "Prenez un parapluie : de la pluie est annoncée à Montréal."},
    {"en", "Café website", "The shop window of Café Crème", "Answer in English, in a warm tone.",
     "Café home page", "Make a home page for Café Crème.", "Here is a first version:",
     "Roasted on site, served with a smile.", "Autumn recipe ideas", "Any ideas for autumn soups?",
     "Three classics:\n\n- **Pumpkin** and coconut milk\n- Leek and potato\n- Chestnut and mushroom",
     "Revision plan", "Help me revise history in two weeks.",
     "Week 1: the main periods. Week 2: the key dates.", "Prefers short answers.", "Runs a café in Lyon.",
     "Press review", "Summarise the restaurant news in Lyon.", "Three openings this week.", "Order coffee",
     "Remember to order green coffee.", "Take an umbrella", "Take an umbrella: rain is forecast in Montréal."},
    {"ar", "موقع المقهى", "واجهة مقهى Café Crème", "أجب بالعربية وبنبرة ودودة.", "الصفحة الرئيسية للمقهى",
     "أنشئ صفحة رئيسية لمقهى Café Crème.", "إليك نسخة أولى:", "محمّص في المكان، يُقدَّم مع ابتسامة.",
     "أفكار لوصفات الخريف", "هل لديك أفكار لحساء الخريف؟",
     "ثلاث وصفات كلاسيكية:\n\n- **اليقطين** وحليب جوز الهند\n- الكرّاث والبطاطا\n- الكستناء والفطر",
     "خطة المراجعة", "ساعدني على مراجعة التاريخ في أسبوعين.",
     "الأسبوع الأول: الحقب الكبرى. الأسبوع الثاني: التواريخ الرئيسية.", "يفضّل الإجابات القصيرة.",
     "يدير مقهى في ليون.", "جولة صحفية", "لخّص أخبار المطاعم في ليون.", "ثلاثة افتتاحات هذا الأسبوع.",
     "طلب القهوة", "تذكّر طلب القهوة الخضراء.", "أخذ مظلّة", "خذوا مظلّة: يُتوقَّع هطول المطر في مونتريال."},
    {"de", "Website des Cafés", "Das Schaufenster des Café Crème", "Antworte auf Deutsch, in herzlichem Ton.",
     "Startseite des Cafés", "Erstelle eine Startseite für das Café Crème.", "Hier ist eine erste Version:",
     "Vor Ort geröstet, mit einem Lächeln serviert.", "Rezeptideen für den Herbst", "Ideen für Herbstsuppen?",
     "Drei Klassiker:\n\n- **Kürbis** mit Kokosmilch\n- Lauch und Kartoffeln\n- Maronen und Pilze",
     "Lernplan", "Hilf mir, Geschichte in zwei Wochen zu wiederholen.",
     "Woche 1: die großen Epochen. Woche 2: die wichtigsten Daten.", "Bevorzugt kurze Antworten.",
     "Führt ein Café in Lyon.", "Presseschau", "Fasse die Gastronomie-Nachrichten aus Lyon zusammen.",
     "Drei Eröffnungen diese Woche.", "Kaffee bestellen", "An die Bestellung von Rohkaffee denken.",
     "Regenschirm mitnehmen", "Nehmen Sie einen Regenschirm mit: In Montréal ist Regen angesagt."},
    {"es", "Web de la cafetería", "El escaparate del Café Crème", "Responde en español, con un tono cálido.",
     "Página de inicio de la cafetería", "Haz una página de inicio para el Café Crème.",
     "Aquí tienes una primera versión:", "Tostado en casa, servido con una sonrisa.", "Ideas de recetas de otoño",
     "¿Ideas de sopas de otoño?",
     "Tres clásicos:\n\n- **Calabaza** y leche de coco\n- Puerro y patata\n- Castañas y setas", "Plan de repaso",
     "Ayúdame a repasar historia en dos semanas.",
     "Semana 1: los grandes periodos. Semana 2: las fechas clave.", "Prefiere respuestas cortas.",
     "Tiene una cafetería en Lyon.", "Resumen de prensa", "Resume la actualidad de la restauración en Lyon.",
     "Tres aperturas esta semana.", "Pedir el café", "Acordarse de pedir el café verde.", "Llevar paraguas",
     "Lleve paraguas: se espera lluvia en Montréal."},
    {"pt", "Site do café", "A vitrine do Café Crème", "Responda em português, com um tom caloroso.",
     "Página inicial do café", "Faça uma página inicial para o Café Crème.", "Aqui está uma primeira versão:",
     "Torrado na casa, servido com um sorriso.", "Ideias de receitas de outono", "Ideias de sopas de outono?",
     "Três clássicos:\n\n- **Abóbora** e leite de coco\n- Alho-poró e batata\n- Castanhas e cogumelos",
     "Plano de revisão", "Ajude-me a revisar história em duas semanas.",
     "Semana 1: os grandes períodos. Semana 2: as datas principais.", "Prefere respostas curtas.",
     "Tem um café em Lyon.", "Clipping de imprensa", "Resuma as notícias de restaurantes em Lyon.",
     "Três inaugurações nesta semana.", "Encomendar o café", "Lembrar de encomendar o café verde.",
     "Levar guarda-chuva", "Leve um guarda-chuva: há previsão de chuva em Montréal."},
};

// The match is exact: "pt" finds its row, while "pt-BR" would get the English one. The reference
// points into the static table, so it never expires.
const SeedTexts& seedTexts(const std::string& language) {
  for (const SeedTexts& texts : kSeedTexts)
    if (language == texts.lang) return texts;
  // The English row, for any language without a row of its own.
  return kSeedTexts[1];
}

// A little of everything the screens show: a starred conversation, one in a
// project with a published page, an unread one, two memories.
void seed(AccountContent& a, const std::string& host, const std::string& language) {
  // Expects an empty account, as projects, conversations and publications are appended. The ids
  // below must not depend on the language: `rewordList` pairs the old and new samples by them.
  const SeedTexts& t = seedTexts(language);
  a.projects.push_back({{"id", "p_1"},
                        {"name", t.projectName},
                        {"description", t.projectDescription},
                        {"instructions", t.projectInstructions},
                        {"updated_at", isoAgo(300)},
                        {"shared_with_organization", false},
                        {"owned", true}});
  a.projectFiles["p_1"] = {
      {{"id", "f_1"}, {"name", "menu.pdf"}, {"kind", "pdf"}, {"mime", "application/pdf"}, {"size", 48213}}};

  // Conversations are added newest first: 30, 120 and 2880 minutes ago, the last being two days.
  // Each "updated_at" is the time of that conversation's reply, and the question comes one minute
  // earlier.
  a.conversations.push_back({{"id", "c_2"},
                             {"title", t.homeTitle},
                             {"updated_at", isoAgo(30)},
                             {"starred", false},
                             {"project_id", "p_1"},
                             {"unread", false}});
  // The reply holds a whole web page in an html code block. Its text is compared as one string on
  // a language change, so the intro, the lang attribute and the tagline change together or not at
  // all.
  a.messages["c_2"] = {
      message("m_3", "user", t.homeAsk, 31),
      message("m_4", "assistant",
              std::string(t.homeIntro) + "\n\n```html\n<!doctype html>\n<html lang=\"" + t.lang +
                  "\"><head><meta charset=\"utf-8\"><title>Café Crème</title></head>\n<body><h1>Café Crème</h1><p>" +
                  t.homeTagline + "</p></body></html>\n```\n",
              30)};
  // Tied to the reply "m_4" and the conversation "c_2" by id, so those ids have to change
  // together. The address uses the host of the request, so it leads back to this service.
  a.publications.push_back({{"slug", "pub_1"},
                            {"url", "http://" + host + "/sites/cafe-creme"},
                            {"subdomain", "cafe-creme"},
                            {"message_id", "m_4"},
                            {"version", 1},
                            {"conversation_id", "c_2"},
                            {"title", "Café Crème"},
                            {"published_at", isoAgo(29)}});

  a.conversations.push_back({{"id", "c_1"},
                             {"title", t.recipesTitle},
                             {"updated_at", isoAgo(120)},
                             {"starred", true},
                             {"project_id", nullptr},
                             {"unread", false}});
  a.messages["c_1"] = {message("m_1", "user", t.recipesAsk, 121), message("m_2", "assistant", t.recipesReply, 120)};

  // The one sample conversation that starts out unread.
  a.conversations.push_back({{"id", "c_3"},
                             {"title", t.reviewTitle},
                             {"updated_at", isoAgo(2880)},
                             {"starred", false},
                             {"project_id", nullptr},
                             {"unread", true}});
  a.messages["c_3"] = {message("m_5", "user", t.reviewAsk, 2881), message("m_6", "assistant", t.reviewReply, 2880)};

  // "updated_at" equals "created_at" in both, as for memories that were never edited.
  a.memories = {{{"id", "mem_1"},
                 {"content", t.memoryShort},
                 {"created_at", isoAgo(10000)},
                 {"updated_at", isoAgo(10000)}},
                {{"id", "mem_2"},
                 {"content", t.memoryCafe},
                 {"created_at", isoAgo(9000)},
                 {"updated_at", isoAgo(9000)}}};

  // The two differ on purpose in shape: the first is active with a run 840 minutes (14 hours) ago,
  // while the second is paused and has neither a "last_run" nor a "conversation_id" key.
  a.automations = {{{"id", "auto_1"},
                    {"title", t.pressTitle},
                    {"prompt", t.pressPrompt},
                    {"kind", "task"},
                    {"schedule", {{"frequency", "daily"}, {"time", "08:00"}}},
                    {"status", "active"},
                    {"notify_email", true},
                    {"conversation_id", "c_1"},
                    {"running", false},
                    // Its last run stands at the schedule's run before each answer.
                    {"_sample_last_run", true},
                    {"last_run", {{"at", isoAgo(840)}, {"status", "ok"}, {"excerpt", t.pressExcerpt}}}},
                   {{"id", "auto_2"},
                    {"title", t.orderTitle},
                    {"prompt", t.orderPrompt},
                    {"kind", "reminder"},
                    {"schedule", {{"frequency", "weekly"}, {"time", "09:30"}, {"weekdays", {1, 4}}}},
                    {"status", "paused"},
                    {"notify_email", false},
                    {"running", false}}};
}

// The sample texts of a record that still holds them in `from` take their
// wording in `to`; a text the person changed stays. Times are left alone.
void reword(Json& record, const Json& from, const Json& to) {
  // `rewordList` passes null for a record that is not among the samples, so whatever the person
  // created leaves here untouched.
  if (!record.is_object() || !from.is_object() || !to.is_object()) return;
  for (auto& [key, value] : record.items()) {
    // Both sample sets are freshly seeded, so their times are those of the language change and not
    // of the record. The test covers "at" inside "last_run" as well as "created_at" and the like.
    if (key == "at" || key.ends_with("_at") || !from.contains(key) || !to.contains(key)) continue;
    if (value.is_object()) {
      // Nested objects are compared key by key, so the excerpt in "last_run" is translated even if
      // other fields there have changed.
      reword(value, from[key], to[key]);
    } else if (value.is_string() && value == from[key] && to[key].is_string()) {
      // From English to French, the title "Café website" becomes "Site du café", while a title
      // changed to "My shop" no longer equals the old sample and stays. Values such as "active"
      // are the same in both sets, so replacing them changes nothing.
      value = to[key];
    }
  }
}

// Goes through the account's own records only, so a sample the person deleted does not come back,
// and the order of the list does not matter.
void rewordList(std::vector<Json>& list, const std::vector<Json>& from, const std::vector<Json>& to) {
  for (Json& record : list) {
    const std::string id = record.value("id", "");
    // Gives a copy of the sample with this id, or null if there is none; `reword` takes null as a
    // sign to leave the record alone.
    auto byId = [&](const std::vector<Json>& in) {
      const auto it = std::find_if(in.begin(), in.end(), [&](const Json& e) { return e.value("id", "") == id; });
      return it == in.end() ? Json() : *it;
    };
    reword(record, byId(from), byId(to));
  }
}

// The account's sample content, as far as the person left it, in `language`.
void rewordSamples(AccountContent& a, const std::string& host, const std::string& language) {
  // Scratch accounts that are dropped at the end; only `a` is changed for good.
  AccountContent from, to;
  seed(from, host, a.sampleLanguage);
  seed(to, host, language);
  // `seed` does not create this reminder, so it is added to both sets by hand. Without it, a
  // reminder already in the account would keep its old language.
  from.automations.push_back(demoSampleReminder(a.sampleLanguage));
  to.automations.push_back(demoSampleReminder(language));
  rewordList(a.conversations, from.conversations, to.conversations);
  // Indexing with a conversation the person started adds an empty list to the scratch maps only,
  // so its messages find no sample and stay. Publications need no pass, as their sample title is
  // the same in each language.
  for (auto& [conversation, messages] : a.messages)
    rewordList(messages, from.messages[conversation], to.messages[conversation]);
  rewordList(a.projects, from.projects, to.projects);
  rewordList(a.memories, from.memories, to.memories);
  rewordList(a.automations, from.automations, to.automations);
  // Has to come last: the old language is needed above to rebuild the texts being replaced, and
  // `forAccount` compares with the new one on the next request.
  a.sampleLanguage = language;
}

}  // namespace

// The fixed id lets `rewordSamples` find this reminder in an account's automations and translate
// it later.
Json demoSampleReminder(const std::string& language) {
  const SeedTexts& t = seedTexts(language);
  return {{"id", "auto_umbrella"},
          {"title", t.reminderTitle},
          {"prompt", t.reminderPrompt},
          {"kind", "reminder"},
          {"schedule", {{"frequency", "daily"}, {"time", "07:30"}}},
          {"status", "active"},
          {"notify_email", false},
          {"conversation_id", nullptr},
          {"running", false}};
}

// The pointer leads into the vector, so adding or erasing an entry can leave it dangling. Null
// means that no entry has this id.
Json* findById(std::vector<Json>& list, const std::string& id) {
  for (Json& entry : list)
    if (entry.value("id", "") == id) return &entry;
  return nullptr;
}

// Removes the first match only and reports whether there was one. Pointers from `findById` at or
// after the erased entry are no longer valid.
bool eraseById(std::vector<Json>& list, const std::string& id) {
  const auto it = std::find_if(list.begin(), list.end(), [&](const Json& e) { return e.value("id", "") == id; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

std::string isoNow() { return isoAgo(0); }

// The minus sign turns "ago" into "ahead": 5 asks `isoAgo` for -5 minutes.
std::string isoInMinutes(int minutes) { return isoAgo(-minutes); }

// The fallback covers a body that is not an object, a missing key and a value that is not a
// string, null included. An empty string is a value and comes back as it is.
std::string textOf(const Json& body, const char* key, const std::string& fallback) {
  if (!body.is_object()) return fallback;
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : fallback;
}

std::string trimmed(const std::string& text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  // Covers empty and all-blank text, where `substr` would throw if given npos as its start.
  if (start == std::string::npos) return {};
  // For "  a b \n", the first kept character is at 2 and the last at 4, so 4 - 2 + 1 = 3
  // characters remain: "a b". Blanks inside the text stay.
  return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

Json* AccountContent::conversation(const std::string& id) { return findById(conversations, id); }
Json* AccountContent::project(const std::string& id) { return findById(projects, id); }

// Searches the conversations one after the other, as messages are stored per conversation.
// `conversationId` may be null and is written only when the message is found.
Json* AccountContent::message(const std::string& id, std::string* conversationId) {
  for (auto& [conversation, list] : messages)
    if (Json* m = findById(list, id)) {
      if (conversationId) *conversationId = conversation;
      return m;
    }
  return nullptr;
}

// Returns the first match, so if a message had several publications, the earliest in the list
// would win.
Json* AccountContent::publicationOfMessage(const std::string& messageId) {
  for (Json& p : publications)
    if (p.value("message_id", "") == messageId) return &p;
  return nullptr;
}

// The returned handler keeps a pointer to the service, so the service has to outlive it.
Handler forAccount(FakeService& svc, AccountHandler handler) {
  return [service = &svc, handler = std::move(handler)](const Request& request) {
    // Held until the handler returns, so the handler can use the account without locking. The
    // reference it gets must not be kept beyond the call, as nothing guards it afterwards.
    std::lock_guard lock(service->state().lock());
    const std::string key = demoAccountKey(*service, request);
    // Checked before the store is touched, so a request without an account leaves no empty entry
    // behind.
    if (key.empty()) return Response::error(401, "unauthenticated", "Sign in first");
    ContentStore& store = service->state().slot<ContentStore>();
    // Creates an empty account only if the key is new; `fresh` then tells a first visit, which
    // needs seeding, from a later one.
    auto [it, fresh] = store.accounts.try_emplace(key);
    const std::string language = demoLanguageOf(request);
    if (fresh) {
      seed(it->second, request.header("Host"), language);
      it->second.sampleLanguage = language;
    } else if (it->second.sampleLanguage != language) {
      // Runs on whichever request first asks for another language, so a client that alternates
      // between two languages has its samples reworded each time.
      rewordSamples(it->second, request.header("Host"), language);
    }
    return handler(it->second, request);
  };
}

}  // namespace tavro::fake
