/*
 * Turns registry values into the decisions a connect needs: which host and port to dial, which
 * handshake follows, and whether an HTTP tunnel carries the traffic. Both loaders go through the
 * two checked readers, so a missing or oversized value counts as absent rather than half read.
 * LoadProxySettings and LoadTunnelSettings read the same key but split on the version value:
 * version 1 belongs to the tunnel, versions 4 and 5 to SOCKS. PlanConnect then combines the loaded
 * settings with a substitute port, which LookUpP80Port can take from an ini file. Nothing here
 * opens a connection; names are resolved through the function the caller passes in.
 */
#include "platform/net/ProxySettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/GbkText.h"
#include "platform/net/HttpTunnelText.h"
#include "platform/net/SocksCodec.h"
#include "platform/services/SettingReaders.h"

// Reads into a local first, so *value keeps its earlier contents when the query fails.
bool RegReadDword(const IRegValues& reg, const char* keyPath, const char* name, uint32_t* value) {
  uint32_t v = 0;
  if (!reg.Query(keyPath, name, &v, sizeof v)) return false;
  *value = v;
  return true;
}

// The query fills a private buffer because its contents are not promised on failure; out is
// touched only once a complete, terminated text is known to fit.
bool RegReadText(const IRegValues& reg, const char* keyPath, const char* name, char* out, uint32_t size) {
  if (!out || size == 0) return false;
  std::string buffer(size, '\0');
  if (!reg.Query(keyPath, name, &buffer[0], size)) return false;
  // strnlen stops at the field's end, since registry text may come without a NUL. With size 40, a
  // text of 39 characters passes and 40 characters without a terminator are refused.
  const size_t length = strnlen(buffer.data(), size);
  if (length >= size) return false;  // no end within the field
  std::memcpy(out, buffer.data(), length + 1);
  return true;
}

namespace {

// User and password are left alone; with enabled at 0 and the version cleared, PlanConnect does
// not look at the server fields.
void ProxyOff(PROXY_SETTINGS* s) {
  s->enabled = 0;
  s->server[0] = '\0';
  s->port = 0;
  s->version = 0;
}

}  // namespace

void LoadProxySettings(const IRegValues& reg, PROXY_SETTINGS* s) {
  s->enabled = 0;
  if (!reg.KeyExists(PROXY_REG_KEY)) {
    ProxyOff(s);
    return;
  }
  uint32_t enabled = 0, port = 0, version = 0;
  // The order matters only for cleanup: the server text may already be in the settings when a
  // later value is missing, which is why failure goes through ProxyOff instead of a plain return.
  if (!RegReadDword(reg, PROXY_REG_KEY, "ProxyEnable", &enabled) ||
      !RegReadText(reg, PROXY_REG_KEY, "SocksServer", s->server, sizeof s->server) ||
      !RegReadDword(reg, PROXY_REG_KEY, "SocksPort", &port) ||
      !RegReadDword(reg, PROXY_REG_KEY, "SocksVersion", &version)) {
    ProxyOff(s);
    return;
  }
  if (!enabled || !s->server[0] || !port ||
      (version != SOCKS_VERSION_4 && version != SOCKS_VERSION_5 && version != SOCKS_VERSION_HTTP)) {
    ProxyOff(s);
    return;
  }
  s->port = port;
  s->version = version;
  // The credentials are optional, so their results are ignored; a failed read leaves whatever the
  // field held before the call.
  RegReadText(reg, PROXY_REG_KEY, "UserName", s->user, sizeof s->user);
  RegReadText(reg, PROXY_REG_KEY, "Password", s->password, sizeof s->password);
  // Set last, once server, port and version have all been accepted.
  s->enabled = 1;
}

// The plan borrows its host pointer from either s->server or the host argument, so both must
// outlive it. For example, an enabled version 5 proxy gives the proxy's host and port with
// handshake 5, while version 1 keeps the game's host with handshake 0.
CONNECT_PLAN PlanConnect(PROXY_SETTINGS* s, bool tunnelConfigured, bool tunnelAllowed, const char* host,
                         unsigned port, unsigned substitutePort) {
  // Must come before the plan is filled, because proxyOn and the choice of host both read the
  // cleared flag.
  if (tunnelConfigured) s->enabled = 0;
  CONNECT_PLAN plan;
  plan.tunnel = tunnelConfigured && tunnelAllowed;
  plan.proxyOn = s->enabled != 0;
  plan.handshake = 0;
  if (s->enabled && s->version != SOCKS_VERSION_HTTP) {
    plan.host = s->server;
    plan.port = s->port;
    plan.handshake = s->version;
  } else {
    plan.host = host;
    // The substitute applies only to the direct branch: port 5000 with substitute 80 dials 80,
    // with substitute 0 it dials 5000. A SOCKS plan ignores it.
    plan.port = substitutePort > 0 ? substitutePort : port;
  }
  return plan;
}

// -- the tunnel ---------------------------------------------------------------

std::string TunnelHostText(uint32_t address, uint16_t port) {
  // Network byte order puts the first octet at the lowest address, so reading bytes in memory
  // order prints correctly on any host.
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&address);
  // The longest result is four three-digit octets, three dots, a colon and five digits: 21
  // characters plus the NUL.
  char text[32];
  if (port == 80)
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  else
    std::snprintf(text, sizeof text, "%u.%u.%u.%u:%u", b[0], b[1], b[2], b[3], unsigned(port));
  return text;
}

namespace {

const size_t TUNNEL_HOST_WIDTH = 101;  // the relay's and the proxy's names, up to 100 bytes

// The relay's and the proxy's addresses: proxyHost null for none (then the
// browser's proxy when the settings ask for it). False when the browser's
// proxy is named but unusable.
bool SetTunnelAddresses(const IRegValues& reg, HOST_RESOLVER resolve, TUNNEL_SETTINGS* s, uint32_t relay,
                        uint16_t relayPort, const char* proxyHost, uint32_t proxyPort) {
  s->relayAddress = relay;
  s->relayPort = relayPort;
  const std::string host = TunnelHostText(relay, relayPort);
  std::snprintf(s->host, sizeof s->host, "%s", host.c_str());
  if (proxyHost) {
    // An explicitly named proxy that does not resolve fails the whole setup instead of falling
    // back to a direct relay connection.
    const uint32_t address = resolve(proxyHost);
    if (address == TUNNEL_NO_ADDRESS) return false;
    s->useProxy = 1;
    s->proxyAddress = address;
    // A port of 0 means none was given and becomes 80.
    s->proxyPort = static_cast<uint16_t>(proxyPort ? proxyPort : 80);
    return true;
  }
  uint32_t browserOn = 0;
  // A browser proxy that is not asked for, missing or switched off is no error: the relay is then
  // reached directly.
  if (!s->browserProxy || !RegReadDword(reg, BROWSER_PROXY_REG_KEY, "ProxyEnable", &browserOn) || !browserOn)
    return true;
  char server[64] = {0};
  if (!RegReadText(reg, BROWSER_PROXY_REG_KEY, "ProxyServer", server, sizeof server)) return true;
  char* colon = std::strchr(server, ':');
  if (!colon) return false;
  *colon = '\0';
  uint32_t address = 0;
  // The browser's proxy is never resolved by name; the part before the first colon has to be a
  // dotted address.
  if (!ParseDottedIPv4(server, &address)) return false;
  // atoi gives 0 for text without leading digits, which the range check then refuses.
  const int port = std::atoi(colon + 1);
  if (port <= 0 || port > 65535) return false;
  s->useProxy = 1;
  s->proxyAddress = address;
  s->proxyPort = static_cast<uint16_t>(port);
  return true;
}

}  // namespace

// The answer and *configured are separate: 0 always comes with *configured at 0, but 1 can too,
// for instance when the type value is missing. Type 0 uses no proxy, 1 the browser's, 2 the one
// named in the key.
int LoadTunnelSettings(const IRegValues& reg, HOST_RESOLVER resolve, TUNNEL_SETTINGS* s, int* configured) {
  std::memset(s, 0, sizeof *s);
  *configured = 0;
  uint32_t enabled = 0, version = 0, type = 0;
  // Here the enable value must be exactly 1, while LoadProxySettings accepts any nonzero value.
  if (!RegReadDword(reg, PROXY_REG_KEY, "ProxyEnable", &enabled) || enabled != 1 ||
      !RegReadDword(reg, PROXY_REG_KEY, "SocksVersion", &version) || version != SOCKS_VERSION_HTTP)
    return 0;
  if (!RegReadDword(reg, PROXY_REG_KEY, "HttpProxyType", &type)) return 1;
  if (type <= 2) {
    char relayHost[TUNNEL_HOST_WIDTH] = {0};
    uint32_t relayPort = 0;
    if (!RegReadText(reg, PROXY_REG_KEY, "TransServer", relayHost, sizeof relayHost) || !relayHost[0] ||
        !RegReadDword(reg, PROXY_REG_KEY, "TransServerPort", &relayPort) || !relayPort || relayPort > 65535)
      return 0;
    const uint32_t relay = resolve(relayHost);
    if (relay == TUNNEL_NO_ADDRESS) return 0;
    char proxyHost[TUNNEL_HOST_WIDTH] = {0};
    uint32_t proxyPort = 0;
    if (type == 2) {
      if (!RegReadText(reg, PROXY_REG_KEY, "HttpProxyServer", proxyHost, sizeof proxyHost) ||
          !RegReadDword(reg, PROXY_REG_KEY, "HttpProxyPort", &proxyPort) || proxyPort > 65535)
        return 0;
    } else {
      // Must be set before SetTunnelAddresses, which looks at it to decide whether to read the
      // browser's values.
      s->browserProxy = type == 1;
    }
    if (!SetTunnelAddresses(reg, resolve, s, relay, static_cast<uint16_t>(relayPort), type == 2 ? proxyHost : NULL,
                            proxyPort))
      return 0;
    *configured = 1;
  }
  char user[64] = {0}, password[64] = {0};
  RegReadText(reg, PROXY_REG_KEY, "HttpProxyUser", user, sizeof user);
  RegReadText(reg, PROXY_REG_KEY, "HttpProxyPass", password, sizeof password);
  // Credentials count only as a pair; with either one empty, authLine keeps the empty text from
  // the memset.
  if (user[0] && password[0]) {
    char pair[160];
    // Both texts are at most 63 characters, so the pair needs up to 127 plus the NUL and n is the
    // real length, not a truncated one.
    const int n = std::snprintf(pair, sizeof pair, "%s:%s", user, password);
    const std::string encoded = QMBase64Encode(pair, size_t(n));
    std::snprintf(s->authLine, sizeof s->authLine, "Proxy-Authorization: Basic %s", encoded.c_str());
    std::memset(pair, 0, sizeof pair);
    std::memset(password, 0, sizeof password);
  }
  return 1;
}

// -- the port remap -------------------------------------------------------------

std::string LangFileBesideProgram(const char* programFolder) {
  if (!programFolder || !*programFolder) return std::string();
  std::string folder(programFolder);
  // Lower-casing first lets the search match any spelling of the folder. "C:\Game\Share\Bin"
  // becomes "c:\game\share\bin", and the part before "\share" is "c:\game".
  GbkToLower(&folder[0], folder.size());
  const int share = QMStrRStr(folder.c_str(), "\\share", -1);
  if (share >= 0) return folder.substr(0, size_t(share)) + "\\Share\\" LANG_FILE_NAME;
  // A GBK character's second byte can equal a backslash, so a plain strrchr could cut a character
  // in half.
  const char* last = GbkFindLastChar(folder.c_str(), folder.size(), '\\');
  if (!last) return std::string();
  return folder.substr(0, size_t(last - folder.c_str())) + "\\Share\\" LANG_FILE_NAME;
}

unsigned LookUpP80Port(const IIniSource& ini, bool (*exists)(const char*), const char* programFolder,
                       const char* sharePath, unsigned port) {
  std::string file = LangFileBesideProgram(programFolder);
  // The shared path is tried only when the first file is absent. A first file that exists but
  // lacks the key ends in 0 without a second lookup.
  if (file.empty() || !exists(file.c_str())) {
    if (!sharePath || !*sharePath) return 0;
    file = std::string(sharePath) + "\\" LANG_FILE_NAME;
    if (!exists(file.c_str())) return 0;
  }
  char key[16];
  std::snprintf(key, sizeof key, "%d", int(port));
  char value[64] = {0};
  ini.GetString("P80Port", key, "", value, sizeof value, file.c_str());
  if (!value[0]) return 0;
  const int mapped = std::atoi(value);
  // "8080" gives 8080, while "70000", "-1" and "abc" all give 0, which PlanConnect treats as no
  // substitute.
  return mapped > 0 && mapped <= 65535 ? unsigned(mapped) : 0;
}
