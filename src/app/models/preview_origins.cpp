/*
 * Keeps one set of preview origins for the whole process and writes content security policies from
 * it. The set starts with the compiled values and is replaced as a whole. Each policy is built
 * from the set at the time of the call, so replacing origins does not alter policy text already
 * handed out. The engine policy starts from the base directives and changes two of them before
 * they are joined into text.
 */
#include "models/preview_origins.h"

#include <QStringList>

#include "preview_config.h"

namespace tavro {

namespace {

// Created on first use. Replacing the origins assigns to this same object, so a reference obtained
// earlier sees the new values.
PreviewOrigins& current() {
  static PreviewOrigins origins = PreviewOrigins::compiled();
  return origins;
}

struct Directive {
  const char* name;
  QStringList sources;
};

// Gives text such as "default-src 'none'; img-src data: blob:".
QString policyText(const QList<Directive>& directives) {
  QStringList parts;
  for (const Directive& directive : directives) {
    parts.append(QString::fromLatin1(directive.name) + u' ' + directive.sources.join(u' '));
  }
  return parts.join(QLatin1String("; "));
}

QList<Directive> baseDirectives() {
  const PreviewOrigins& o = previewOrigins();
  const QString none = QStringLiteral("'none'");
  // default-src blocks the kinds of loading not listed. form-action and base-uri do not fall back
  // to it, so they need their own entries.
  return {
      {"default-src", {none}},
      {"script-src",
       {QStringLiteral("'unsafe-inline'"), QStringLiteral("'unsafe-eval'"), QStringLiteral("blob:"), o.libraryCdn,
        o.utilityCssCdn}},
      {"style-src", {QStringLiteral("'unsafe-inline'"), o.libraryCdn, o.fontStylesheets}},
      {"font-src", {QStringLiteral("data:"), o.libraryCdn, o.fontFiles}},
      {"img-src", {QStringLiteral("data:"), QStringLiteral("blob:")}},
      {"media-src", {QStringLiteral("data:"), QStringLiteral("blob:")}},
      {"worker-src", {QStringLiteral("blob:")}},
      {"connect-src", {none}},
      {"frame-src", {none}},
      {"object-src", {none}},
      {"manifest-src", {none}},
      {"form-action", {none}},
      {"base-uri", {none}},
  };
}

}  // namespace

PreviewOrigins PreviewOrigins::compiled() {
  // The values are matched to the fields by position, and all are strings: a swapped pair would
  // still compile.
  return PreviewOrigins{
      QString::fromUtf8(build::kPreviewModuleCdn),     QString::fromUtf8(build::kPreviewLibraryCdn),
      QString::fromUtf8(build::kPreviewUtilityCssCdn), QString::fromUtf8(build::kPreviewFontStylesheets),
      QString::fromUtf8(build::kPreviewFontFiles),     QString::fromUtf8(build::kPreviewBabelIntegrity),
  };
}

const PreviewOrigins& previewOrigins() { return current(); }

void setPreviewOrigins(PreviewOrigins origins) { current() = std::move(origins); }

QString basePreviewCsp() { return policyText(baseDirectives()); }

QString reactCreationCsp(const QString& runtimeUrl) {
  const PreviewOrigins& o = previewOrigins();
  QList<Directive> directives = baseDirectives();
  for (Directive& directive : directives) {
    const QLatin1StringView name(directive.name);
    if (name == QLatin1String("script-src")) {
      // Prepending twice leaves the runtime address first, then the module CDN, then the base
      // sources.
      directive.sources.prepend(o.moduleCdn);
      directive.sources.prepend(runtimeUrl);
    } else if (name == QLatin1String("connect-src")) {
      // Replaced, not extended, because 'none' only has its meaning when it stands alone.
      directive.sources = QStringList{o.moduleCdn, o.libraryCdn};
    }
  }
  return policyText(directives);
}

}  // namespace tavro
