/*
 * Decides which hosts count as local, in two forms that must be kept in step: isLocalNetworkHost
 * judges one host, and localNetworkResolverRules spells the ranges out as patterns for the engine.
 * The two preview checks send web addresses through isLocalNetworkHost and judge other schemes by
 * short lists. Hosts are judged by their text, without any lookup: first as a name, then as dotted
 * IPv4, last as IPv6.
 */
#include "platform/local_network.h"

#include <QHostAddress>
#include <QRegularExpression>

#include "platform/navigation_policy.h"

namespace tavro {

namespace {

const QRegularExpression& ipv4Pattern() {
  static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,3})\.(\d{1,3})\.(\d{1,3})\.(\d{1,3})$)"));
  return pattern;
}

/// The two first numbers of a dotted address; groups above 255 are kept and
/// simply fail the range tests.
bool isLocalIpv4(int a, int b) {
  // The second number matters only for some ranges: 172.20 is local and 172.32 is not, 100.64 is
  // local and 100.63 is not.
  return a == 0 || a == 10 || a == 127 || (a == 169 && b == 254) || (a == 172 && b >= 16 && b <= 31) ||
         (a == 192 && b == 168) || (a == 100 && b >= 64 && b <= 127);
}

bool isLocalIpv6(const QString& text) {
  if (text == QLatin1String("::") || text == QLatin1String("::1")) return true;
  const QString tail = text.mid(text.lastIndexOf(u':') + 1);
  if (ipv4Pattern().match(tail).hasMatch()) return isLocalNetworkHost(tail);
  // Engines write addresses in their canonical form ("::ffff:c0a8:5" for
  // "::ffff:192.168.0.5", "::1" for "0:0:0:0:0:0:0:1"), so the address is
  // read as numbers, not as text.
  const QHostAddress address(text);
  if (address.protocol() == QAbstractSocket::IPv6Protocol) {
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    // "::ffff:c0a8:5" gives 0xc0a80005, whose two top bytes are 192 and 168.
    if (mapped) return isLocalIpv4(int(v4 >> 24), int((v4 >> 16) & 0xff));
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    bool unspecifiedOrLoopback = true;
    for (int i = 0; i < 15; ++i) unspecifiedOrLoopback = unspecifiedOrLoopback && bytes[i] == 0;
    // Fifteen zero bytes and a last byte of 0 or 1 are "::" and "::1", however they were written.
    if (unspecifiedOrLoopback && bytes[15] <= 1) return true;
    // The mask 0xc0 keeps the two top bits of the second byte, which covers fe80 to febf; the mask
    // 0xfe ignores the lowest bit, so fc and fd both match.
    return (bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80) || (bytes[0] & 0xfe) == 0xfc;
  }
  // Only text that QHostAddress does not read as IPv6 gets this far; its prefix decides.
  return text.startsWith(QLatin1String("fe8")) || text.startsWith(QLatin1String("fe9")) ||
         text.startsWith(QLatin1String("fea")) || text.startsWith(QLatin1String("feb")) ||
         text.startsWith(QLatin1String("fc")) || text.startsWith(QLatin1String("fd"));
}

bool isWebScheme(const QString& scheme) { return scheme == QLatin1String("http") || scheme == QLatin1String("https"); }

}  // namespace

bool isLocalNetworkHost(const QString& host) {
  QString text = host.toLower();
  if (text.startsWith(u'[') && text.endsWith(u']')) text = text.mid(1, text.size() - 2);
  if (text.endsWith(u'.')) text.chop(1);
  if (text == QLatin1String("localhost") || text.endsWith(QLatin1String(".localhost"))) return true;
  // Multicast names of the local network.
  if (text.endsWith(QLatin1String(".local"))) return true;
  const QRegularExpressionMatch dotted = ipv4Pattern().match(text);
  if (dotted.hasMatch()) return isLocalIpv4(dotted.captured(1).toInt(), dotted.captured(2).toInt());
  // Names must leave here: the prefix tests for IPv6 would otherwise take "fd-site.example" for a
  // local address.
  if (!text.contains(u':')) return false;
  return isLocalIpv6(text);
}

bool serverPreviewNavigationAllowed(const std::optional<QUrl>& address, bool mainFrame) {
  if (!address || !address->isValid()) return false;
  const QString scheme = address->scheme().toLower();
  // The empty host needs its own test, because isLocalNetworkHost returns false for it.
  if (isWebScheme(scheme)) return !address->host().isEmpty() && !isLocalNetworkHost(address->host());
  if (scheme == QLatin1String("about")) return true;
  if (scheme == QLatin1String("blob") || scheme == QLatin1String("data")) return !mainFrame;
  return false;
}

bool serverPreviewRequestAllowed(const QUrl& address) {
  const QString scheme = address.scheme().toLower();
  if (isWebScheme(scheme) || scheme == QLatin1String("ws") || scheme == QLatin1String("wss"))
    return !address.host().isEmpty() && !isLocalNetworkHost(address.host());
  return scheme == QLatin1String("about") || scheme == QLatin1String("data") || scheme == QLatin1String("blob") ||
         scheme == QLatin1String(kPreviewScheme);
}

QString localNetworkResolverRules(const QList<QUrl>& allowedOrigins) {
  QStringList rules;
  // The first rule that matches decides: an allowed origin maps to itself.
  for (const QUrl& origin : allowedOrigins) {
    if (origin.host().isEmpty()) continue;
    const QString host = origin.host().contains(u':') ? u'[' + origin.host() + u']' : origin.host();
    const QString pattern = origin.port() == -1 ? host : host + u':' + QString::number(origin.port());
    rules << QStringLiteral("MAP %1 %2").arg(pattern, host);
  }
  QStringList blocked = {QStringLiteral("localhost"), QStringLiteral("*.localhost"), QStringLiteral("localhost."),
                         QStringLiteral("*.localhost."), QStringLiteral("*.local"), QStringLiteral("*.local."),
                         QStringLiteral("0.*"), QStringLiteral("10.*"), QStringLiteral("127.*"),
                         QStringLiteral("169.254.*"), QStringLiteral("192.168.*")};
  // The patterns have wildcards but no number ranges, so each second number gets its own rule: 16
  // for 172 and 64 for 100.
  for (int b = 16; b <= 31; ++b) blocked << QStringLiteral("172.%1.*").arg(b);
  for (int b = 64; b <= 127; ++b) blocked << QStringLiteral("100.%1.*").arg(b);
  // IPv6, with and without brackets: unspecified, loopback, link-local
  // (fe80 to febf), unique local (fc00 to fdff), IPv4 inside IPv6.
  for (const char* v6 : {"::", "::1", "fe8?:*", "fe9?:*", "fea?:*", "feb?:*", "fc??:*", "fd??:*", "::ffff:*"}) {
    const QString text = QString::fromLatin1(v6);
    // A pattern ending in "*" gets no closing bracket, since the star already takes it in:
    // "[fe8?:*" but "[::1]".
    blocked << text << u'[' + text + (text.endsWith(u'*') ? QString() : QStringLiteral("]"));
  }
  for (const QString& pattern : std::as_const(blocked)) rules << QStringLiteral("MAP %1 ~NOTFOUND").arg(pattern);
  return rules.join(QStringLiteral(", "));
}

}  // namespace tavro
