/*
 * Builds a self-contained page as one HTML string: the style and the mark are constants placed
 * inline, so the browser has no further file to ask for. Title, message and language pass through
 * the escaping function before they are joined in, while the direction is picked from two fixed
 * words.
 */
#include "platform/browser_landing_page.h"

namespace tavro {

namespace {

const char kStyle[] =
    "html,body{margin:0;height:100%;background:#F5F6FA;color:#0B0D1A;"
    "font-family:-apple-system,BlinkMacSystemFont,\"Segoe UI\",Roboto,Helvetica,Arial,sans-serif}"
    "main{min-height:100%;display:flex;flex-direction:column;align-items:center;justify-content:center;"
    "padding:24px;box-sizing:border-box;text-align:center}"
    "h1{font-weight:600;font-size:22px;margin:20px 0 8px}"
    "p{color:#5A6078;font-size:15px;margin:0;max-width:360px;line-height:1.5}"
    "@media (prefers-color-scheme:dark){html,body{background:#07080F;color:#EEF0FA}p{color:#9AA0BA}}";

const char kMark[] =
    "<svg width=\"48\" height=\"48\" viewBox=\"0 0 32 32\" aria-hidden=\"true\">"
    "<rect width=\"32\" height=\"32\" rx=\"9\" fill=\"#3D4BFF\"/>"
    "<path d=\"M10 23v-7a6 6 0 0 1 12 0v7\" fill=\"none\" stroke=\"#FFFFFF\" stroke-width=\"3.4\" "
    "stroke-linecap=\"round\"/>"
    "<circle cx=\"24.5\" cy=\"8.5\" r=\"2.6\" fill=\"#FF6A3D\"/></svg>";

}  // namespace

QString escapeHtmlText(const QString& text) {
  QString out = text;
  // The ampersand goes first, or the ones that the later replacements add would be escaped again:
  // "<" would end as "&amp;lt;" instead of "&lt;".
  out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
  out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
  out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
  return out;
}

QString BrowserLandingPage::toHtml() const {
  const QString title = escapeHtmlText(d_.title);
  // The language lands inside a double-quoted attribute, which is why the double quote has to be
  // escaped as well as the angle brackets.
  return QLatin1String("<!DOCTYPE html><html lang=\"") + escapeHtmlText(d_.language) + QLatin1String("\" dir=\"") +
         QLatin1String(d_.rtl ? "rtl" : "ltr") +
         QLatin1String(
             "\"><head><meta charset=\"utf-8\">"
             "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>") +
         title + QLatin1String("</title><style>") + QLatin1String(kStyle) +
         QLatin1String("</style><script>setTimeout(function(){window.close()},400)</script></head><body><main>") +
         QLatin1String(kMark) + QLatin1String("<h1>") + title + QLatin1String("</h1><p>") + escapeHtmlText(d_.message) +
         QLatin1String("</p></main></body></html>");
}

}  // namespace tavro
