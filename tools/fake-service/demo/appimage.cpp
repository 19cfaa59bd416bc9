// The AppImage release of the desktop updater (see appimage.h).
#include "demo/appimage.h"

#include <sodium.h>

#include <mutex>

namespace tavro::fake {

namespace {

// The demo release of one service. sha256 and signature are worked out from package, so whatever
// changes package must call appImageSign before the lock is released, or the manifest describes
// other bytes.
struct AppImageDemoState {
  bool ready = false;
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES] = {};
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES] = {};
  std::string package;
  std::string version;
  std::string sha256;
  std::string signature;
};

std::string appImageBase64(const unsigned char* data, size_t size) {
  // The length macro counts the terminating zero: 45 for a 32-byte key, which leaves 44 characters
  // after the resize.
  std::string out(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating zero
  return out;
}

void appImageSign(AppImageDemoState& s) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(s.package.data()), s.package.size());
  static const char hex[] = "0123456789abcdef";
  s.sha256.clear();
  for (unsigned char b : digest) {
    // High half first, so the byte 0xAF becomes "af" and the whole digest 64 lower-case digits.
    s.sha256 += hex[b >> 4];
    s.sha256 += hex[b & 15];
  }
  unsigned char sig[crypto_sign_BYTES];
  // The signature covers the package's bytes themselves, not the digest, so a checker needs the
  // whole package.
  crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(s.package.data()), s.package.size(),
                       s.secretKey);
  s.signature = appImageBase64(sig, sizeof sig);
}

// Called with the state's lock held.
AppImageDemoState& appImageState(FakeService& svc) {
  AppImageDemoState& s = svc.state().slot<AppImageDemoState>();
  if (!s.ready) {
    // Leaves ready false, so the next call tries again.
    if (sodium_init() < 0) return s;
    // The key pair is made once per state: a package set later is signed with the same key, so a
    // public key handed out earlier still verifies it.
    crypto_sign_keypair(s.publicKey, s.secretKey);
    // A stand-in for a real AppImage: run, it leaves a file beside itself.
    s.package = "#!/bin/sh\n# Tavro 9.9.0\n: > \"$0.ran\"\n";
    s.version = "9.9.0";
    appImageSign(s);
    s.ready = true;
  }
  return s;
}

}  // namespace

std::string appImageDemoPublicKey(FakeService& svc) {
  std::lock_guard lock(svc.state().lock());
  return appImageBase64(appImageState(svc).publicKey, crypto_sign_PUBLICKEYBYTES);
}

void setAppImageDemoPackage(FakeService& svc, std::string bytes, std::string version) {
  std::lock_guard lock(svc.state().lock());
  // Fetching the state first makes the key pair if needed, and it means the built-in package can't
  // later replace the one set here.
  AppImageDemoState& s = appImageState(svc);
  s.package = std::move(bytes);
  s.version = std::move(version);
  appImageSign(s);
}

std::string appImageDemoManifestUrl(FakeService& svc, const std::string& fault) {
  return svc.baseUrlString() + "/downloads/appimage/manifest.json" + (fault.empty() ? "" : "?fault=" + fault);
}

}  // namespace tavro::fake

using namespace tavro::fake;

TAVRO_FAKE_MODULE(appimage) {
  svc.serviceRoute("GET", "/downloads/appimage/manifest.json", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    const std::string fault = request.param("fault");
    if (fault == "404") return Response::error(404, "not_found", "No manifest.");
    AppImageDemoState& s = appImageState(svc);
    std::string url = svc.baseUrlString() + "/downloads/appimage/Tavro-x86_64.AppImage";
    // The fault travels on to the package's address, so a client that only follows the manifest
    // still meets "stall", "missing" or "extra-byte" there.
    if (!fault.empty()) url += "?fault=" + fault;
    return Response::json({{"version", s.version},
                           {"url", url},
                           {"size", s.package.size()},
                           {"sha256", s.sha256},
                           {"signature", s.signature}});
  });
  svc.serviceRoute("GET", "/downloads/appimage/Tavro-x86_64.AppImage", [&svc](const Request& request) {
    std::lock_guard lock(svc.state().lock());
    const std::string fault = request.param("fault");
    if (fault == "missing") return Response::error(404, "not_found", "No package.");
    const std::string package = appImageState(svc).package;
    Response r;
    r.contentType = "application/octet-stream";
    r.chunked = true;
    const size_t half = package.size() / 2;
    r.chunks.push_back(Chunk{package.substr(0, half)});
    if (fault == "stall") {
      r.holdOpen = true;
      return r;
    }
    r.chunks.push_back(Chunk{package.substr(half)});
    // Goes out after the full package, so the bytes received exceed the manifest's size by one and
    // no longer match its sha256.
    if (fault == "extra-byte") r.chunks.push_back(Chunk{"X"});
    return r;
  });
}
