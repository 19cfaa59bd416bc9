// The public CDNs and runtime scripts of preview documents, served from the
// files in vendor/: Babel standalone under the library CDN's path, React
// (UMD files wrapped into ES modules) and Vue under the module CDN's paths,
// and the fake's own runtime at both runtime addresses. Every answer allows
// any origin, as the CDNs do, since preview documents have an opaque origin.
#include <fstream>
#include <sstream>

#include "fake_service.h"

namespace {

using namespace tavro::fake;

std::string vendorFile(const std::string& relative) {
  std::ifstream in(std::string(TAVRO_FAKE_VENDOR_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

Response script(std::string body) {
  if (body.empty()) return Response::error(404, "not_found");
  return Response::text(std::move(body), "text/javascript; charset=utf-8")
      .header("Access-Control-Allow-Origin", "*")
      .header("Cache-Control", "no-store");
}

Handler serve(std::string body) {
  return [body = std::move(body)](const Request&) { return script(body); };
}

// Read on each request, so that installing the service costs nothing.
Handler serveFile(std::string relative, std::string before = {}, std::string after = {}) {
  return [=](const Request&) {
    std::string body = vendorFile(relative);
    return script(body.empty() ? body : before + body + after);
  };
}

const char kReactExports[] =
    "\nconst React = globalThis.React;\nexport default React;\nexport const { Children, Component, Fragment, "
    "Profiler, PureComponent, StrictMode, Suspense, __SECRET_INTERNALS_DO_NOT_USE_OR_YOU_WILL_BE_FIRED, act, "
    "cloneElement, createContext, createElement, createFactory, createRef, forwardRef, isValidElement, lazy, memo, "
    "startTransition, unstable_act, useCallback, useContext, useDebugValue, useDeferredValue, useEffect, useId, "
    "useImperativeHandle, useInsertionEffect, useLayoutEffect, useMemo, useReducer, useRef, useState, "
    "useSyncExternalStore, useTransition, version } = React;\n";

const char kReactDomExports[] =
    "\nconst ReactDOM = globalThis.ReactDOM;\nexport default ReactDOM;\nexport const { "
    "__SECRET_INTERNALS_DO_NOT_USE_OR_YOU_WILL_BE_FIRED, createPortal, createRoot, findDOMNode, flushSync, hydrate, "
    "hydrateRoot, render, unmountComponentAtNode, unstable_batchedUpdates, unstable_renderSubtreeIntoContainer, "
    "version } = ReactDOM;\n";

const char kJsxRuntime[] =
    "import React from \"react\";\nexport const Fragment = React.Fragment;\n"
    "export function jsx(type, props, key) {\n"
    "  return React.createElement(type, key === undefined ? props : Object.assign({}, props, { key }));\n}\n"
    "export const jsxs = jsx;\nexport default { Fragment, jsx, jsxs };\n";

const char kReactDomClient[] =
    "import ReactDOM from \"react-dom\";\nexport const createRoot = ReactDOM.createRoot;\n"
    "export const hydrateRoot = ReactDOM.hydrateRoot;\nexport default { createRoot, hydrateRoot };\n";

}  // namespace

TAVRO_FAKE_MODULE(preview_libraries) {
  // The UMD files set globals when neither CommonJS nor AMD is around; React
  // DOM reads the React global, so its module imports React first.
  svc.serviceRoute("GET", R"(/react@18\.3\.1)", serveFile("react@18.3.1/react.production.min.js", {}, kReactExports));
  svc.serviceRoute("GET", R"(/react@18\.3\.1/jsx-runtime)", serve(kJsxRuntime));
  svc.serviceRoute("GET", R"(/react-dom@18\.3\.1)",
                   serveFile("react-dom@18.3.1/react-dom.production.min.js", "import \"react\";\n", kReactDomExports));
  svc.serviceRoute("GET", R"(/react-dom@18\.3\.1/client)", serve(kReactDomClient));
  svc.serviceRoute("GET", R"(/vue@3\.5\.43)", serveFile("vue@3.5.43/vue.esm-browser.prod.js"));
  svc.serviceRoute("GET", R"(/ajax/libs/babel-standalone/7\.29\.10/babel\.min\.js)",
                   serveFile("babel-standalone@7.29.10/babel.min.js"));
  svc.serviceRoute("GET", R"(/runtime/(?:react|vite)-preview-v1\.js)", serveFile("runtime/preview-runtime.js"));
}
