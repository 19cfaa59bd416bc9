/*
 * Makes up the assistant's side of a demo conversation: it composes a reply, stores it in the
 * account and returns it as a list of timed server-sent events. `replyStream` ties this together:
 * it reads an optional script word from the user's message, takes the text in the context's
 * language, cuts it into pieces and adds the events that script calls for. The reply is stored
 * before the events are built, and for the scripts "cut" and "error" what is stored differs from
 * the full text. The "every-event" script can also add a reminder to the account's automations.
 * The text tables are constant, so the only state that changes is the account.
 */
#include "reply_script.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "demo/automation_schedule.h"
#include "demo/connectors.h"
#include "demo/demo_language.h"

namespace tavro::fake {

namespace {

// Matches parts of words, so "Website" counts for "site". The text is lowered one byte at a time,
// so the words have to be given in lowercase.
bool mentionsAny(const std::string& text, std::initializer_list<const char*> words) {
  std::string lowered = text;
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return lowered.find(w) != std::string::npos; });
}

// Pieces of a few words each, as a model would send them; line breaks stay
// with the piece they end.
std::vector<std::string> pieces(const std::string& text) {
  // Joined together, the pieces give back the text exactly, spaces included. "Here is a simple
  // page" becomes "Here is a " and "simple page". Cuts fall only after a space or a line break,
  // never inside a UTF-8 character.
  std::vector<std::string> out;
  std::string current;
  int words = 0;
  for (char c : text) {
    current += c;
    if (c == ' ' || c == '\n') ++words;
    // A line break ends the piece even before three words, so a blank line comes out as a piece
    // holding just its line break.
    if (words == 3 || c == '\n') {
      out.push_back(current);
      current.clear();
      words = 0;
    }
  }
  // Text that does not end on a cut leaves a remainder, which would otherwise be lost. Only an
  // empty text gives no pieces at all.
  if (!current.empty()) out.push_back(current);
  return out;
}

// The first line of a message, cut to a title's length on a character boundary.
std::string titleFrom(const std::string& content) {
  // Without a line break `find` returns `npos`, and `substr` then takes the whole message.
  std::string title = trimmed(content.substr(0, content.find('\n')));
  if (title.size() <= 48) return title;
  // The limit is in bytes. `title[cut]` is the first byte left out; while it is a continuation
  // byte, the cut moves back to the start of that character. If "é" fills bytes 47 and 48, the cut
  // goes to 47 and the letter is dropped whole. Arabic letters take two bytes each, so about 24 of
  // them fit.
  size_t cut = 48;
  while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80) --cut;
  return title.substr(0, cut) + "…";
}


// The texts of the scripted replies in one language.
struct DemoReplyTexts {
  // Ends with "> ", which turns the user's text after it into a Markdown quote.
  const char* received;  // before the quoted message
  // Starts with a blank line, which closes the quote.
  const char* script;    // after it, to the end
  const char* page;      // a page's reply before the code
  // Used twice in the page, as the document title and as its heading.
  const char* pageTitle;
  const char* pageBody;
  const char* pageAfter;
  const char* creation;  // a creation's reply before the file
  const char* creationBody;
  const char* creationAfter;
  // Has to end with a line break, because `creationReply` puts the closing fence straight after
  // it.
  const char* suggestions;  // three lines of "- …"
  // Sent as two events. The first part ends with a space, so that the two read as one sentence
  // when joined.
  const char* thinking[2];
  // The message of the "error" event.
  const char* overloaded;
};

// The tables are filled by position, so a new field needs a text at the same place in all six
// languages. They are static, so the returned reference stays valid and callers can hold on to it.
const DemoReplyTexts& demoReplyTexts(const std::string& language) {
  static const DemoReplyTexts ar{"تم الاستلام. لقد كتبتم:\n\n> ",
                                 "\n\nأنا خدمة العرض التجريبي: تتبع ردودي نصًا قصيرًا.\n\n"
                                 "- اطلبوا **صفحة** لرؤية إبداع.\n- قيّموا هذا الردّ.\n\nما الذي تودّون تجربته بعد ذلك؟",
                                 "إليكم صفحة بسيطة جاهزة للمعاينة:",
                                 "مرحبًا",
                                 "صفحة تجريبية من الخدمة المحلية.",
                                 "أخبروني بما تودّون تغييره.",
                                 "إليكم موقعكم:",
                                 "قصّ وتلوين وعناية.",
                                 "الصفحة جاهزة.",
                                 "- إضافة صفحة للأسعار\n- التبديل إلى الوضع الداكن\n- إضافة نموذج للتواصل\n",
                                 {"لنرَ ", "ذلك."},
                                 "طلبات كثيرة جدًا"};
  static const DemoReplyTexts de{
      "Verstanden. Sie haben geschrieben:\n\n> ",
      "\n\nIch bin der Demodienst: Meine Antworten folgen einem kleinen Skript.\n\n"
      "- Bitten Sie um eine **Seite**, um eine Kreation zu sehen.\n- Bewerten Sie diese Antwort.\n\n"
      "Was möchten Sie als Nächstes ausprobieren?",
      "Hier ist eine einfache Seite, bereit für die Vorschau:",
      "Willkommen",
      "Eine Demoseite des lokalen Dienstes.",
      "Sagen Sie mir, was Sie ändern möchten.",
      "Hier ist Ihre Website:",
      "Schnitt, Farbe und Pflege.",
      "Die Seite ist fertig.",
      "- Eine Preisseite hinzufügen\n- Zum dunklen Modus wechseln\n- Ein Kontaktformular hinzufügen\n",
      {"Mal ", "sehen."},
      "Zu viele Anfragen"};
  static const DemoReplyTexts en{
      "Got it. You wrote:\n\n> ",
      "\n\nI am the demo service: my replies follow a short script.\n\n"
      "- Ask for a **page** to see a creation.\n- Rate this reply.\n\nWhat would you like to try next?",
      "Here is a simple page, ready to preview:",
      "Welcome",
      "A demo page from the local service.",
      "Tell me what you would like to change.",
      "Here is your site:",
      "Cuts, colour and care.",
      "The page is ready.",
      "- Add a pricing page\n- Switch to dark mode\n- Add a contact form\n",
      {"Let me ", "see."},
      "Too many requests"};
  static const DemoReplyTexts es{
      "Recibido. Usted escribió:\n\n> ",
      "\n\nSoy el servicio de demostración: mis respuestas siguen un pequeño guion.\n\n"
      "- Pida una **página** para ver una creación.\n- Valore esta respuesta.\n\n¿Qué le gustaría probar ahora?",
      "Aquí tiene una página sencilla, lista para la vista previa:",
      "Bienvenida",
      "Una página de demostración del servicio local.",
      "Dígame qué le gustaría cambiar.",
      "Aquí tiene su sitio:",
      "Cortes, color y cuidados.",
      "La página está lista.",
      "- Añadir una página de precios\n- Pasar al modo oscuro\n- Añadir un formulario de contacto\n",
      {"Veamos ", "esto."},
      "Demasiadas solicitudes"};
  static const DemoReplyTexts fr{
      "Bien reçu. Vous m'avez écrit :\n\n> ",
      "\n\nJe suis le service de démonstration : mes réponses suivent un petit script.\n\n"
      "- Demandez une **page** pour voir une création.\n- Donnez une note à cette réponse.\n\n"
      "Que voulez-vous essayer ensuite ?",
      "Voici une page simple, prête à être prévisualisée :",
      "Bienvenue",
      "Une page de démonstration du service local.",
      "Dites-moi ce que vous voulez changer.",
      "Voici votre site :",
      "Coupes, couleurs et soins.",
      "La page est prête.",
      "- Ajouter une page de tarifs\n- Passer en mode sombre\n- Ajouter un formulaire de contact\n",
      {"Voyons ", "cela."},
      "Trop de demandes"};
  static const DemoReplyTexts pt{
      "Recebido. Você escreveu:\n\n> ",
      "\n\nSou o serviço de demonstração: minhas respostas seguem um pequeno roteiro.\n\n"
      "- Peça uma **página** para ver uma criação.\n- Avalie esta resposta.\n\nO que gostaria de experimentar agora?",
      "Aqui está uma página simples, pronta para a pré-visualização:",
      "Boas-vindas",
      "Uma página de demonstração do serviço local.",
      "Diga-me o que gostaria de mudar.",
      "Aqui está o seu site:",
      "Cortes, cor e cuidados.",
      "A página está pronta.",
      "- Adicionar uma página de preços\n- Mudar para o modo escuro\n- Adicionar um formulário de contato\n",
      {"Vejamos ", "isso."},
      "Solicitações demais"};
  // Codes have to match exactly: "pt" finds Portuguese, while "pt-BR" or any unknown code falls
  // through to English.
  if (language == "ar") return ar;
  if (language == "de") return de;
  if (language == "es") return es;
  if (language == "fr") return fr;
  if (language == "pt") return pt;
  return en;
}

// The page's opening tag: Arabic reads right to left.
std::string htmlOpening(const std::string& language) {
  return "<html lang=\"" + language + "\"" + (language == "ar" ? " dir=\"rtl\"" : "") + ">";
}

}  // namespace

std::string scriptedReply(const std::string& userContent, const std::string& language) {
  const DemoReplyTexts& t = demoReplyTexts(language);
  // The words of all languages are tried whatever the reply's language, so "Seite" brings a page
  // in an English conversation too, with the English texts. "página" and "pagina" are both listed
  // because accents are not folded.
  if (mentionsAny(userContent, {"page", "site", "html", "seite", "página", "pagina", "sitio", "صفحة", "موقع"}))
    return std::string(t.page) + "\n\n```html\n<!doctype html>\n" + htmlOpening(language) +
           "\n<head><meta charset=\"utf-8\"><title>" + t.pageTitle + "</title></head>\n<body>\n  <h1>" + t.pageTitle +
           "</h1>\n  <p>" + t.pageBody + "</p>\n</body>\n</html>\n```\n\n" + t.pageAfter;
  return t.received + trimmed(userContent.substr(0, 200)) + t.script;
}

namespace {

// `dump()` without an indent writes a single line and escapes line breaks inside strings, so the
// data fits one line of the event stream.
SseEvent event(const char* name, const Json& data, int delayMs = 0) { return {name, data.dump(), delayMs}; }

/// A reply that writes a project file and offers follow-ups.
std::string creationReply(const std::string& language) {
  const DemoReplyTexts& t = demoReplyTexts(language);
  // Unlike the plain page, the fence also names a file, and a "suggestions" block ends the reply.
  // The salon's name is the same in every language; the sentences around it come from the table.
  return std::string(t.creation) + "\n\n```html file=index.html\n<!doctype html>\n" + htmlOpening(language) +
         "\n<head><meta charset=\"utf-8\"><title>Salon Lumière</title></head>\n<body>\n  <h1>Salon Lumière</h1>\n"
         "  <p>" +
         t.creationBody + "</p>\n</body>\n</html>\n```\n\n" + t.creationAfter + "\n\n```suggestions\n" + t.suggestions +
         "```\n";
}

// The names and texts of the every-event script, in each language.
const DemoWords kThinkingStart{"أفكّر ", "Ich denke ", "Thinking ", "Estoy pensando ", "Je réfléchis ", "Estou pensando "};
// Follows `kThinkingStart`, whose texts end in a space: "Ich denke " and "über die Frage nach."
// make one sentence.
const DemoWords kThinkingEnd{"في السؤال.", "über die Frage nach.", "about the question.", "en la pregunta.",
                             "à la question.", "na pergunta."};
// Spaces around the query: the program trims what it shows.
const DemoWords kSearch{"  طقس مونتريال  ", "  Wetter Montréal  ", "  weather Montréal  ", "  tiempo Montréal  ",
                        "  météo Montréal  ", "  previsão do tempo Montréal  "};
const DemoWords kSourceWeather{"الطقس", "Wetter", "Weather", "El tiempo", "Météo", "Previsão do tempo"};
// Title of a source that repeats the address of the weather source.
const DemoWords kSourceDuplicate{"نسخة مكرّرة", "Duplikat", "Duplicate", "Duplicado", "Doublon", "Duplicado"};
// Title of a source whose address is empty.
const DemoWords kSourceNoAddress{"بلا عنوان", "Ohne Adresse", "No address", "Sin dirección", "Sans adresse",
                                 "Sem endereço"};
// Shared by the "every-event" and "memory" scripts.
const DemoWords kMemory{"يحبّ المطر", "Mag den Regen", "Likes the rain", "Le gusta la lluvia", "Aime la pluie",
                        "Gosta de chuva"};
const DemoWords kChangeSummary{"إضافة عنوان", "Einen Titel hinzufügen", "Add a title", "Añadir un título",
                               "Ajouter un titre", "Adicionar um título"};
const DemoWords kChangeContent{"# عرض توضيحي\n", "# Demo\n", "# Demo\n", "# Demostración\n", "# Démo\n",
                               "# Demonstração\n"};
const DemoWords kCodeTitle{"عملية حسابية", "Berechnung", "Calculation", "Cálculo", "Calcul", "Cálculo"};
const DemoWords kResearcher{"الباحث", "Forscher", "Researcher", "Investigador", "Chercheur", "Pesquisador"};
const DemoWords kReader{"القارئ", "Leser", "Reader", "Lector", "Lecteur", "Leitor"};

// The card of the reminder the reply sets: made in the account the first
// time, named as it stands there after that; none once the account holds as
// many automations as it may.
std::optional<Json> reminderCard(AccountContent& account, const ReplyContext& context) {
  // The sample serves for its id, which tells whether the account already holds the reminder, and
  // as the record to add when it does not.
  const Json sample = demoSampleReminder(context.language);
  const std::string id = sample.value("id", "");
  Json* task = findById(account.automations, id);
  const bool fresh = !task;
  if (fresh) {
    // The limit matters only when a reminder has to be added. An account that is full but already
    // holds this one still gets its card.
    if (account.automations.size() >= size_t(kDemoAutomationLimit)) return std::nullopt;
    account.automations.insert(account.automations.begin(), sample);
    // Taken after the insertion, since inserting can move the elements and leave an earlier
    // pointer dangling.
    task = &account.automations.front();
  }
  // Built from the stored automation rather than the sample, so a title or schedule changed since
  // then shows on the card. The context's zone and the current time go into the view.
  const Json view = demoAutomationView(*task, context.zone, QDateTime::currentDateTimeUtc());
  Json card = {{"id", id},
               {"action", fresh ? "created" : "updated"},
               {"title", view.value("title", "")},
               {"prompt", view.value("prompt", "")},
               {"kind", view.value("kind", "task")},
               {"status", view.value("status", "active")},
               {"schedule", view.value("schedule", Json::object())}};
  // Copied only when the view has it, so the card leaves the key out instead of sending a null.
  if (view.contains("next_run_at")) card["next_run_at"] = view["next_run_at"];
  return card;
}

// Every event a reply can carry but "error", in a plausible order: reasoning,
// a web search, the folder and device tools, server tools, files, code, an
// automation, agents, a connector card, a media job, the text, then "done"
// with the timings and the usage.
void everyEvent(std::vector<SseEvent>& events, const std::vector<std::string>& parts, Json& reply,
                AccountContent& account, const ReplyContext& context) {
  // The caller has already put "start" in the list; this adds the rest and closes it with "done".
  const std::string& l = context.language;
  const int delayMs = context.delayMs;
  events.push_back(event("thinking", {{"text", kThinkingStart.in(l)}}, delayMs));
  events.push_back(event("thinking", {{"text", kThinkingEnd.in(l)}}, delayMs));
  events.push_back(event("search", {{"query", kSearch.in(l)}}, delayMs));
  // The second source repeats the address of the first and the third has none, so a client meets a
  // duplicate and an empty address in one event.
  events.push_back(event("sources",
                         {{"sources",
                           {{{"url", "https://example.com/meteo"}, {"title", kSourceWeather.in(l)}},
                            {{"url", "https://example.com/meteo"}, {"title", kSourceDuplicate.in(l)}},
                            {{"url", ""}, {"title", kSourceNoAddress.in(l)}}}}},
                         delayMs));
  events.push_back(event("memory", {{"action", "save"}, {"content", kMemory.in(l)}}, delayMs));
  // The list of events is complete before the response is returned, so nothing here waits for the
  // result of this call and the events after it follow regardless.
  events.push_back(
      event("client_tool", {{"id", "call-1"}, {"name", "list_files"}, {"input", {{"path", "."}}}}, delayMs));
  events.push_back(
      event("changes",
            {{"id", "prop-1"},
             {"summary", kChangeSummary.in(l)},
             {"changes",
              {{{"id", "ch-1"}, {"path", "README.md"}, {"action", "update"}, {"content", kChangeContent.in(l)}}}}},
            delayMs));
  // One tool call told in two events: the label comes only with "running", and "done" repeats the
  // name alone.
  events.push_back(event("tool", {{"name", "web_fetch"}, {"status", "running"}, {"label", "example.com"}}, delayMs));
  events.push_back(event("tool", {{"name", "web_fetch"}, {"status", "done"}}, delayMs));
  events.push_back(event(
      "file", {{"id", "f-1"}, {"name", "notes.pdf"}, {"kind", "pdf"}, {"mime", "application/pdf"}, {"size", 2048}},
      delayMs));
  // The run arrives already finished, with code, output and status in a single event.
  events.push_back(event("code",
                         {{"id", "run-1"},
                          {"title", kCodeTitle.in(l)},
                          {"language", "python"},
                          {"code", "print(2+2)"},
                          {"output", "4"},
                          {"status", "done"}},
                         delayMs));
  // No event is sent when the account is full and has no such reminder, so the length of the list
  // can differ by one.
  if (const std::optional<Json> card = reminderCard(account, context))
    events.push_back(event("automation", *card, delayMs));
  // Index 1 is announced before index 0, so the order of arrival is not the order of the agents;
  // the second also comes without `steps`.
  events.push_back(
      event("agent", {{"index", 1}, {"name", kResearcher.in(l)}, {"status", "running"}, {"steps", 1}}, delayMs));
  events.push_back(event("agent", {{"index", 0}, {"name", kReader.in(l)}, {"status", "running"}}, delayMs));
  // Gives the final state of both agents in one event, under the indexes used above; the
  // researcher goes from 1 step to 4.
  events.push_back(event("agents",
                         {{"agents",
                           {{{"index", 1}, {"name", kResearcher.in(l)}, {"status", "done"}, {"steps", 4}},
                            {{"index", 0}, {"name", kReader.in(l)}, {"status", "done"}, {"steps", 2}}}}},
                         delayMs));
  // A draft the person may edit, then its newer version replacing it.
  const Json draft = connectorsDemoDraft();
  // Both cards are copies of one draft and differ only in their id and in the link from the second
  // to the first.
  Json first = draft;
  first["id"] = "card-1";
  Json second = draft;
  second["id"] = "card-2";
  // Has to name the id given to the first card. The assignment replaces the whole `display` object
  // of the copy, not just this key.
  second["display"] = {{"replaces", {"card-1"}}};
  events.push_back(event("connector_action", first, delayMs));
  events.push_back(event("connector_action", second, delayMs));
  events.push_back(event("media_job", {{"id", "job-1"}}, delayMs));
  for (const std::string& part : parts) events.push_back(event("delta", {{"text", part}}, delayMs));
  // The only event that carries the usage. The duration is read from the reply, so it agrees with
  // the stored message, while the thinking time is a fixed figure.
  events.push_back(event(
      "done",
      {{"message", reply}, {"thinking_ms", 1200}, {"duration_ms", reply["duration_ms"]}, {"usage", context.usage}},
      delayMs));
}

}  // namespace

// Reads the word after "#script " at the very start of the message: "#script cut hello" gives
// "cut". Without the marker, or with a second space right after it, the result is empty and the
// ordinary reply follows.
std::string demoScriptOf(const std::string& content) {
  const std::string marker = "#script ";
  if (content.rfind(marker, 0) != 0) return {};
  const std::string rest = content.substr(marker.size());
  return rest.substr(0, rest.find_first_of(" \n"));
}

// Overwrites four figures and keeps whatever else the window holds. They have to agree with each
// other: 3 messages of 20 are 15 percent.
Json demoScriptedWindow(const Json& window) {
  // Setting a key on a JSON string, number or array throws, so anything but an object is replaced
  // by an empty one.
  Json out = window.is_object() ? window : Json::object();
  out["percent"] = 15;
  out["messages_used"] = 3;
  out["messages_limit"] = 20;
  out["minutes"] = 300;
  return out;
}

// The order matters: the text and its pieces come first, since the duration and the shortened
// replies depend on them, then the account is updated, and only then are the events built from the
// finished reply.
Response replyStream(AccountContent& account, const std::string& conversationId, const Json& user, const Json& request,
                     const ReplyContext& context) {
  const std::string& language = context.language;
  const int delayMs = context.delayMs;
  const DemoReplyTexts& texts = demoReplyTexts(language);
  const std::string script = demoScriptOf(user.value("content", ""));
  // Only "creation" has a text of its own. The other scripts go through `scriptedReply` with the
  // whole message, so "#script thinking page" reasons first and then sends a page.
  const std::string text =
      script == "creation" ? creationReply(language) : scriptedReply(user.value("content", ""), language);
  const std::vector<std::string> parts = pieces(text);
  // One delay for each piece and one for the closing event: 10 pieces at 40 ms make 440.
  const int durationMs = delayMs * static_cast<int>(parts.size() + 1);
  Json reply = {{"id", account.newId("m_")}, {"role", "assistant"},
                {"content", text},           {"tier", textOf(request, "tier", "default")},
                {"model", "demo"},           {"status", "complete"},
                {"created_at", isoNow()},    {"duration_ms", durationMs}};
  // `value()` throws on anything but an object, so the type is tested first. The key is added only
  // for a research request and is otherwise absent.
  if (request.is_object() && request.value("research", false)) reply["research"] = true;
  // These two streams stop after the first piece, so the stored message holds just that piece and
  // is marked as failed. `front()` needs at least one piece, which the fixed texts around each
  // reply ensure.
  if (script == "cut" || script == "error") {
    reply["content"] = parts.front();
    reply["status"] = "error";
  }
  // Stores a copy, so changes made to `reply` or `partial` after this point would not reach the
  // account.
  account.messages[conversationId].push_back(reply);
  if (Json* conversation = account.conversation(conversationId)) {
    (*conversation)["updated_at"] = isoNow();
    // Replaced only while it is still this exact default, so a title that has been changed is
    // kept. The new one comes from the first line of the user's message.
    if ((*conversation)["title"] == "Nouvelle conversation")
      (*conversation)["title"] = titleFrom(user.value("content", ""));
  }

  std::vector<SseEvent> events;
  // Sent without delay. It gives the client the id of the reply before any text arrives, the same
  // id that is stored and repeated in "done".
  events.push_back(event("start", {{"user_message", user}, {"assistant_message_id", reply["id"]}}));
  if (script == "every-event") {
    everyEvent(events, parts, reply, account, context);
  } else if (script == "thinking") {
    // Reasoning first: the thinking time runs up to the first piece of text.
    events.push_back(event("thinking", {{"text", texts.thinking[0]}}, delayMs));
    events.push_back(event("thinking", {{"text", texts.thinking[1]}}, delayMs));
    for (const std::string& part : parts) events.push_back(event("delta", {{"text", part}}, delayMs));
    // Here the duration is found only inside the message, not beside it as in the other "done"
    // events.
    events.push_back(event("done", {{"message", reply}}, delayMs));
  } else if (script == "memory") {
    // The reply remembers something about the person.
    events.push_back(event("memory", {{"action", "save"}, {"content", kMemory.in(language)}}, delayMs));
    // The text follows the memory event and is streamed just as in an ordinary reply.
    for (const std::string& part : parts) events.push_back(event("delta", {{"text", part}}, delayMs));
    events.push_back(event("done", {{"message", reply}, {"duration_ms", durationMs}}, delayMs));
  } else if (script == "cut") {
    // The connection closes after the first piece, without "done".
    events.push_back(event("delta", {{"text", parts.front()}}, delayMs));
  } else if (script == "error") {
    events.push_back(event("delta", {{"text", parts.front()}}, delayMs));
    // A copy changed for the event alone: the client is sent an empty text with the status
    // "complete", while the account keeps the first piece with the status "error".
    Json partial = reply;
    partial["content"] = "";
    partial["status"] = "complete";
    events.push_back(
        event("error", {{"code", "overloaded"}, {"message", texts.overloaded}, {"partial", partial}}, delayMs));
  } else {
    // The ordinary stream, also used for "creation", whose difference lies only in its text, and
    // for script words not handled above.
    for (const std::string& part : parts) events.push_back(event("delta", {{"text", part}}, delayMs));
    events.push_back(event("done", {{"message", reply}, {"duration_ms", durationMs}}, delayMs));
  }
  // Each event carries its own delay, so the pacing is already part of the list.
  return Response::events(events);
}

}  // namespace tavro::fake
