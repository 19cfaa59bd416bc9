#pragma once
// The document a browser-previewed creation is shown as: completed into a
// full page that never falls into quirks mode, and locked down by a policy
// block at its start.

#include <QString>

namespace tavro {

class ApiClient;
class Creation;

/// "<meta charset="utf-8">", the Content-Security-Policy meta element with
/// the policy, then "<meta http-equiv="x-dns-prefetch-control" content="off">".
QString previewPolicyBlock(const QString& csp);

/// The document completed (a fragment wrapped into a page in the language,
/// else the viewport element added when the document declares none), then
/// the policy block placed after a doctype that only white space precedes,
/// else first of all (after a doctype of ours when the page declares one
/// further on), so that nothing the browser could run comes before it.
QString previewDocument(const QString& document, const QString& language, const QString& csp);
/// With the base preview policy.
QString previewDocument(const QString& document, const QString& language);

/// The engine page of React, Vue and Svelte creations, the inline document of
/// the others; with the policy, completed and locked down with the policy of
/// its kind. Runtime scripts come from the service's base address.
QString creationDocument(const Creation& creation, const QString& baseUrl, const QString& language,
                         bool policy = true);

/// The service's base address: the client's current one, else this build's.
QString previewApiBase(const ApiClient* api);

}  // namespace tavro
