// The connect path's settings: the platform's proxy values in the registry,
// what they make of a connect, the HTTP tunnel's values, and the port remap
// of the platform's language file. Portable: the registry and the files are
// behind small interfaces (the Windows side binds them in QMSocket and
// QMTunnel).
#pragma once

#include <cstdint>
#include <string>

class IIniSource;

#define PROXY_REG_KEY "Software\\Quillmarsh\\Game\\Share\\Proxy"
#define BROWSER_PROXY_REG_KEY "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"

// Registry values under HKEY_CURRENT_USER, read as RegQueryValueEx reads them.
class IRegValues {
 public:
  virtual ~IRegValues() {}
  virtual bool KeyExists(const char* keyPath) const = 0;
  // The value's data into buffer (size bytes); true when it was there and
  // fit. Nothing is promised about buffer on false.
  virtual bool Query(const char* keyPath, const char* name, void* buffer, uint32_t size) const = 0;
};

// A 4-byte value.
bool RegReadDword(const IRegValues& reg, const char* keyPath, const char* name, uint32_t* value);
// A text that ends within size bytes (NUL included); out is left as it is
// when the value is missing or longer.
bool RegReadText(const IRegValues& reg, const char* keyPath, const char* name, char* out, uint32_t size);

// SocksVersion values.
const uint32_t SOCKS_VERSION_HTTP = 1;  // HTTP settings: no SOCKS proxy (the tunnel's values)
const uint32_t SOCKS_VERSION_4 = 4;     // SOCKS4, SOCKS4a for host names
const uint32_t SOCKS_VERSION_5 = 5;

struct PROXY_SETTINGS {
  uint32_t enabled;
  char server[40];
  uint32_t port;
  uint32_t version;
  char user[64];
  char password[64];  // never logged
};

// Reads "ProxyEnable", "SocksServer", "SocksPort", "SocksVersion" (all
// required) and, for a usable proxy only, "UserName" and "Password" (a
// missing one leaves the field as it was). A proxy is on when it is enabled
// with a server, a port and version 1, 4 or 5; otherwise it is off with
// server, port and version cleared.
void LoadProxySettings(const IRegValues& reg, PROXY_SETTINGS* settings);

// What a connect does with the settings.
struct CONNECT_PLAN {
  const char* host;    // where the TCP connect goes (the SOCKS server or the game host)
  unsigned port;
  uint32_t handshake;  // 0 none, SOCKS_VERSION_4 or SOCKS_VERSION_5
  bool proxyOn;        // a failed TCP connect reports "connecting to the proxy failed"
  bool tunnel;         // the HTTP tunnel carries the connection
};
// tunnelConfigured: the tunnel's settings name a relay; tunnelAllowed: the
// connection may use it. A configured tunnel switches the SOCKS proxy off
// (s->enabled is cleared); the connection goes direct unless the tunnel is
// allowed. The game's port is the substitute port when that is positive.
CONNECT_PLAN PlanConnect(PROXY_SETTINGS* s, bool tunnelConfigured, bool tunnelAllowed, const char* host,
                         unsigned port, unsigned substitutePort);

// -- the HTTP tunnel's settings ----------------------------------------------

// An IPv4 address in network byte order, or TUNNEL_NO_ADDRESS.
typedef uint32_t (*HOST_RESOLVER)(const char* host);
const uint32_t TUNNEL_NO_ADDRESS = 0xFFFFFFFFu;

struct TUNNEL_SETTINGS {
  uint32_t relayAddress;  // network byte order
  uint16_t relayPort;
  uint32_t useProxy;
  uint32_t browserProxy;  // the proxy is the browser's
  uint32_t proxyAddress;  // network byte order
  uint16_t proxyPort;
  char host[64];          // the Host header: relay address, ":port" unless 80
  char authLine[128];     // "Proxy-Authorization: Basic ..." or empty
};

// Reads the tunnel's values ("HttpProxyType" and the relay's and HTTP
// proxy's values, the browser's proxy for type 1). Answers 0 when they are
// unusable, else 1; *configured = 1 when they name a relay.
int LoadTunnelSettings(const IRegValues& reg, HOST_RESOLVER resolve, TUNNEL_SETTINGS* s, int* configured);

// The Host header text of a relay (address in network byte order).
std::string TunnelHostText(uint32_t address, uint16_t port);

// -- the port remap ----------------------------------------------------------

// The language file the remap is looked up in first, from the program's
// folder: lower-cased, the part before its last "\share" + "\Share\LangRsc.ini",
// or (without one) its parent folder + "\Share\LangRsc.ini". Empty for an
// empty folder.
std::string LangFileBesideProgram(const char* programFolder);
// The substitute port for port: key "%d" of section "P80Port" of the file
// beside the program, else of sharePath + "\LangRsc.ini" (the shared
// key's "Path"); 0 when neither file exists, the key is empty, or its value
// is not a port (1 ... 65535).
unsigned LookUpP80Port(const IIniSource& ini, bool (*exists)(const char*), const char* programFolder,
                       const char* sharePath, unsigned port);
