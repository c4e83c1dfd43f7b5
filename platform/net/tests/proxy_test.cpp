// The connect path's portable rules: SOCKS messages, the proxy and tunnel
// settings, the port remap's file places, the tunnel's HTTP texts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/net/HttpTunnelText.h"
#include "platform/net/ProxySettings.h"
#include "platform/net/SocksCodec.h"
#include "platform/services/SettingReaders.h"

namespace {

typedef std::vector<uint8_t> Bytes;

Bytes B(std::initializer_list<int> v) {
  Bytes out;
  for (int b : v) out.push_back(static_cast<uint8_t>(b));
  return out;
}
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// -- SOCKS ----------------------------------------------------------------------

TEST(Socks, DottedAddressesAreExactlyFourDecimalParts) {
  struct Case {
    const char* text;
    bool dotted;
    uint8_t bytes[4];
  } cases[] = {
      {"1.2.3.4", true, {1, 2, 3, 4}},         {"127.0.0.1", true, {127, 0, 0, 1}},
      {"255.255.255.255", true, {255, 255, 255, 255}},
      {"0.0.0.0", true, {0, 0, 0, 0}},         {"1.2.3", false, {}},
      {"1.2.3.4.5", false, {}},                {"256.1.1.1", false, {}},
      {"1.2.3.", false, {}},                   {"game.example", false, {}},
      {"1.2.3.4x", false, {}},                 {" 1.2.3.4", false, {}},
      {"0001.2.3.4", false, {}},               {"", false, {}},
  };
  for (const Case& c : cases) {
    uint32_t address = 0;
    EXPECT_EQ(c.dotted, ParseDottedIPv4(c.text, &address)) << c.text;
    if (c.dotted) {
      EXPECT_EQ(0, std::memcmp(&address, c.bytes, 4)) << c.text;
    }
  }
  EXPECT_FALSE(ParseDottedIPv4(NULL, NULL));
}

TEST(Socks, RequestsAreBuiltByteForByte) {
  struct Case {
    const char* what;
    Bytes got, want;
  } cases[] = {
      {"SOCKS4 dotted", BuildSocks4Request("1.2.3.4", 9000, "bob"),
       B({0x04, 0x01, 0x23, 0x28, 1, 2, 3, 4, 'b', 'o', 'b', 0})},
      {"SOCKS4a name", BuildSocks4Request("game.test", 9000, "bob"),
       Cat(B({0x04, 0x01, 0x23, 0x28, 0, 0, 0, 1, 'b', 'o', 'b', 0}), Cat(B("game.test"), B({0})))},
      {"SOCKS4 no login name", BuildSocks4Request("1.2.3.4", 80, NULL), B({0x04, 0x01, 0, 80, 1, 2, 3, 4, 0})},
      {"SOCKS4 empty login name", BuildSocks4Request("1.2.3.4", 80, ""), B({0x04, 0x01, 0, 80, 1, 2, 3, 4, 0})},
      {"SOCKS4 no host", BuildSocks4Request("", 80, "bob"), Bytes()},
      {"greeting", Bytes(SOCKS5_GREETING, SOCKS5_GREETING + 4), B({5, 2, 0, 2})},
      {"auth", BuildSocks5Auth("user", "pw"), B({1, 4, 'u', 's', 'e', 'r', 2, 'p', 'w'})},
      {"auth empty", BuildSocks5Auth("", ""), B({1, 0, 0})},
      {"auth too long", BuildSocks5Auth(std::string(256, 'u').c_str(), "p"), Bytes()},
      {"CONNECT IPv4", BuildSocks5Connect("1.2.3.4", 9000), B({5, 1, 0, 1, 1, 2, 3, 4, 0x23, 0x28})},
      {"CONNECT domain", BuildSocks5Connect("ab.c", 443), B({5, 1, 0, 3, 4, 'a', 'b', '.', 'c', 0x01, 0xBB})},
      {"CONNECT no host", BuildSocks5Connect("", 443), Bytes()},
      {"CONNECT name too long", BuildSocks5Connect(std::string(256, 'h').c_str(), 1), Bytes()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.want, c.got) << c.what;
  // A login name is cut to the field's 255 bytes and its NUL.
  const Bytes longUser = BuildSocks4Request("1.2.3.4", 1, std::string(300, 'x').c_str());
  EXPECT_EQ(8u + 255u + 1u, longUser.size());
  EXPECT_EQ(0, longUser.back());
  // 255 bytes is the longest name the domain form holds.
  EXPECT_EQ(4u + 1u + 255u + 2u, BuildSocks5Connect(std::string(255, 'h').c_str(), 1).size());
}

TEST(Socks, RepliesAreReadAsTheProxyAnswers) {
  EXPECT_TRUE(Socks4ReplyOk(B({0, 0x5A, 0, 0, 0, 0, 0, 0}).data()));
  EXPECT_FALSE(Socks4ReplyOk(B({0, 0x5B, 0, 0, 0, 0, 0, 0}).data()));
  EXPECT_FALSE(Socks4ReplyOk(B({0x5A, 0x00, 0, 0, 0, 0, 0, 0}).data()));
  struct MethodCase {
    Bytes reply;
    SOCKS5_METHOD method;
  } methods[] = {{B({5, 0}), SOCKS5_METHOD_NONE},   {B({5, 2}), SOCKS5_METHOD_PASSWORD},
                 {B({5, 0xFF}), SOCKS5_METHOD_REFUSED}, {B({5, 1}), SOCKS5_METHOD_REFUSED},
                 {B({9, 0}), SOCKS5_METHOD_NONE}};  // byte 0 is not checked
  for (const MethodCase& c : methods) EXPECT_EQ(c.method, Socks5Method(c.reply.data()));
  EXPECT_TRUE(Socks5AuthOk(B({1, 0}).data()));
  EXPECT_FALSE(Socks5AuthOk(B({1, 1}).data()));
}

TEST(Socks, ConnectRepliesAreSizedByTheirAddressType) {
  struct Case {
    Bytes head;  // the bytes read so far
    int size;
  } cases[] = {
      {B({5, 0, 0}), 0},                          // too short to tell
      {B({5, 0, 0, 1}), 10},                      // IPv4
      {B({5, 0, 0, 4}), 22},                      // IPv6
      {B({5, 0, 0, 3}), 0},                       // domain: its length byte first
      {B({5, 0, 0, 3, 9}), 4 + 1 + 9 + 2},        // domain of 9 bytes
      {B({5, 0, 0, 3, 0}), 7},                    // an empty domain
      {B({5, 0, 0, 3, 255}), 4 + 1 + 255 + 2},
      {B({5, 0, 0, 2}), -1},                      // no such type
      {B({5, 5, 0, 0}), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.size, Socks5ReplySize(c.head.data(), c.head.size())) << c.head.size();
  EXPECT_TRUE(Socks5ReplyOk(B({5, 0, 0, 1}).data()));
  EXPECT_FALSE(Socks5ReplyOk(B({5, 5, 0, 1}).data()));
}

// -- settings -------------------------------------------------------------------

class CFakeRegistry : public IRegValues {
 public:
  std::map<std::string, Bytes> values;  // "key|name"
  std::set<std::string> keys;

  bool KeyExists(const char* keyPath) const override { return keys.count(keyPath) != 0; }
  bool Query(const char* keyPath, const char* name, void* buffer, uint32_t size) const override {
    auto it = values.find(std::string(keyPath) + "|" + name);
    if (it == values.end() || it->second.size() > size) return false;
    std::memcpy(buffer, it->second.data(), it->second.size());
    return true;
  }
  void Dword(const char* key, const char* name, uint32_t v) {
    keys.insert(key);
    values[std::string(key) + "|" + name] = Bytes(reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 4);
  }
  void Text(const char* key, const char* name, const std::string& v, bool withNul = true) {
    keys.insert(key);
    Bytes b(v.begin(), v.end());
    if (withNul) b.push_back(0);
    values[std::string(key) + "|" + name] = b;
  }
  // HTTP settings naming a relay, of the given type.
  void Relay(uint32_t type, const char* relay, uint32_t port) {
    Proxy(1, "p", 1, 1);
    Dword(PROXY_REG_KEY, "HttpProxyType", type);
    Text(PROXY_REG_KEY, "TransServer", relay);
    Dword(PROXY_REG_KEY, "TransServerPort", port);
  }
  void Proxy(uint32_t enable, const char* server, uint32_t port, uint32_t version) {
    Dword(PROXY_REG_KEY, "ProxyEnable", enable);
    Text(PROXY_REG_KEY, "SocksServer", server);
    Dword(PROXY_REG_KEY, "SocksPort", port);
    Dword(PROXY_REG_KEY, "SocksVersion", version);
  }
};

PROXY_SETTINGS Stale() {
  PROXY_SETTINGS s;
  s.enabled = 7;
  std::strcpy(s.server, "stale");
  s.port = 99;
  s.version = 4;
  std::strcpy(s.user, "old-user");
  std::strcpy(s.password, "old-pass");
  return s;
}

TEST(ProxySettings, DecideWhetherTheProxyIsOn) {
  struct Case {
    const char* what;
    void (*setup)(CFakeRegistry&);
    uint32_t enabled;
    const char* server;
    uint32_t port, version;
    const char* user;
  } cases[] = {
      {"no key", [](CFakeRegistry&) {}, 0, "", 0, 0, "old-user"},
      {"SOCKS5 with credentials",
       [](CFakeRegistry& r) {
         r.Proxy(1, "10.0.0.1", 1080, 5);
         r.Text(PROXY_REG_KEY, "UserName", "alice");
         r.Text(PROXY_REG_KEY, "Password", "secret");
       },
       1, "10.0.0.1", 1080, 5, "alice"},
      {"SOCKS4 without credentials: the old ones stay",
       [](CFakeRegistry& r) { r.Proxy(1, "proxy.lan", 1080, 4); }, 1, "proxy.lan", 1080, 4, "old-user"},
      {"HTTP settings", [](CFakeRegistry& r) { r.Proxy(1, "p", 8080, 1); }, 1, "p", 8080, 1, "old-user"},
      {"disabled", [](CFakeRegistry& r) { r.Proxy(0, "p", 1080, 5); }, 0, "", 0, 0, "old-user"},
      {"empty server", [](CFakeRegistry& r) { r.Proxy(1, "", 1080, 5); }, 0, "", 0, 0, "old-user"},
      {"zero port", [](CFakeRegistry& r) { r.Proxy(1, "p", 0, 5); }, 0, "", 0, 0, "old-user"},
      {"unknown version", [](CFakeRegistry& r) { r.Proxy(1, "p", 1080, 3); }, 0, "", 0, 0, "old-user"},
      {"a value missing",
       [](CFakeRegistry& r) {
         r.Proxy(1, "p", 1080, 5);
         r.values.erase(PROXY_REG_KEY "|SocksPort");
       },
       0, "", 0, 0, "old-user"},
      {"server longer than its field",
       [](CFakeRegistry& r) { r.Proxy(1, std::string(40, 's').c_str(), 1080, 5); }, 0, "", 0, 0, "old-user"},
      {"server without its end",
       [](CFakeRegistry& r) {
         r.Proxy(1, "p", 1080, 5);
         r.Text(PROXY_REG_KEY, "SocksServer", std::string(40, 's'), false);
       },
       0, "", 0, 0, "old-user"},
      {"user name too long: the old one stays",
       [](CFakeRegistry& r) {
         r.Proxy(1, "p", 1080, 5);
         r.Text(PROXY_REG_KEY, "UserName", std::string(64, 'u'));
       },
       1, "p", 1080, 5, "old-user"},
  };
  for (const Case& c : cases) {
    CFakeRegistry reg;
    c.setup(reg);
    PROXY_SETTINGS s = Stale();
    LoadProxySettings(reg, &s);
    EXPECT_EQ(c.enabled, s.enabled) << c.what;
    EXPECT_STREQ(c.server, s.server) << c.what;
    EXPECT_EQ(c.port, s.port) << c.what;
    EXPECT_EQ(c.version, s.version) << c.what;
    EXPECT_STREQ(c.user, s.user) << c.what;
  }
}

TEST(ProxySettings, PlanTheConnect) {
  PROXY_SETTINGS socks5 = {1, "10.0.0.9", 1080, 5, "", ""};
  PROXY_SETTINGS http = {1, "10.0.0.9", 8080, 1, "", ""};
  PROXY_SETTINGS off = {0, "", 0, 0, "", ""};
  struct Case {
    const char* what;
    PROXY_SETTINGS s;
    bool tunnelConfigured, tunnelAllowed;
    unsigned substitute;
    std::string host;
    unsigned port, handshake;
    bool proxyOn, tunnel;
  } cases[] = {
      {"direct", off, false, false, 0, "game", 80, 0, false, false},
      {"direct, remapped", off, false, false, 443, "game", 443, 0, false, false},
      {"SOCKS5", socks5, false, false, 443, "10.0.0.9", 1080, 5, true, false},
      {"HTTP settings go direct; failures name the proxy", http, false, false, 0, "game", 80, 0, true, false},
      {"a configured tunnel switches SOCKS off", socks5, true, false, 0, "game", 80, 0, false, false},
      {"an allowed tunnel", http, true, true, 443, "game", 443, 0, false, true},
  };
  for (Case& c : cases) {
    const CONNECT_PLAN plan = PlanConnect(&c.s, c.tunnelConfigured, c.tunnelAllowed, "game", 80, c.substitute);
    EXPECT_EQ(c.host, plan.host) << c.what;
    EXPECT_EQ(c.port, plan.port) << c.what;
    EXPECT_EQ(c.handshake, plan.handshake) << c.what;
    EXPECT_EQ(c.proxyOn, plan.proxyOn) << c.what;
    EXPECT_EQ(c.tunnel, plan.tunnel) << c.what;
    EXPECT_EQ(c.proxyOn, c.s.enabled != 0) << c.what;
  }
}

uint32_t FakeResolve(const char* host) {
  uint32_t a = 0;
  if (ParseDottedIPv4(host, &a)) return a;
  if (std::strcmp(host, "relay.test") == 0) {
    ParseDottedIPv4("10.1.1.1", &a);
    return a;
  }
  if (std::strcmp(host, "proxy.test") == 0) {
    ParseDottedIPv4("10.2.2.2", &a);
    return a;
  }
  return TUNNEL_NO_ADDRESS;
}

std::string Dotted(uint32_t a) {
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&a);
  return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
}

TEST(TunnelSettings, DecideTheRelayAndTheProxy) {
  struct Case {
    const char* what;
    void (*setup)(CFakeRegistry&);
    int result, configured;
    std::string relay, host;
    uint32_t useProxy;
    std::string proxy;
    unsigned proxyPort;
    bool auth;
  } cases[] = {
      {"nothing", [](CFakeRegistry&) {}, 0, 0, "0.0.0.0", "", 0, "0.0.0.0", 0, false},
      {"SOCKS5, not HTTP", [](CFakeRegistry& r) { r.Proxy(1, "p", 1, 5); }, 0, 0, "0.0.0.0", "", 0, "0.0.0.0", 0, false},
      {"no type", [](CFakeRegistry& r) { r.Proxy(1, "p", 1, 1); }, 1, 0, "0.0.0.0", "", 0, "0.0.0.0", 0, false},
      {"type 0, relay on port 80: Host without a port",
       [](CFakeRegistry& r) {
         r.Relay(0, "relay.test", 80);
       },
       1, 1, "10.1.1.1", "10.1.1.1", 0, "0.0.0.0", 0, false},
      {"type 2, proxy port 0 is 80",
       [](CFakeRegistry& r) {
         r.Relay(2, "10.1.1.1", 8000);
         r.Text(PROXY_REG_KEY, "HttpProxyServer", "proxy.test");
         r.Dword(PROXY_REG_KEY, "HttpProxyPort", 0);
         r.Text(PROXY_REG_KEY, "HttpProxyUser", "Aladdin");
         r.Text(PROXY_REG_KEY, "HttpProxyPass", "open sesame");
       },
       1, 1, "10.1.1.1", "10.1.1.1:8000", 1, "10.2.2.2", 80, true},
      {"type 2 without a proxy port",
       [](CFakeRegistry& r) {
         r.Relay(2, "10.1.1.1", 8000);
         r.Text(PROXY_REG_KEY, "HttpProxyServer", "proxy.test");
       },
       0, 0, "0.0.0.0", "", 0, "0.0.0.0", 0, false},
      {"relay port 0",
       [](CFakeRegistry& r) {
         r.Relay(0, "10.1.1.1", 0);
       },
       0, 0, "0.0.0.0", "", 0, "0.0.0.0", 0, false},
      {"relay that does not resolve",
       [](CFakeRegistry& r) {
         r.Relay(0, "nowhere", 8000);
       },
       0, 0, "0.0.0.0", "", 0, "0.0.0.0", 0, false},
      {"type 1: the browser's proxy",
       [](CFakeRegistry& r) {
         r.Relay(1, "10.1.1.1", 8000);
         r.Dword(BROWSER_PROXY_REG_KEY, "ProxyEnable", 1);
         r.Text(BROWSER_PROXY_REG_KEY, "ProxyServer", "10.3.3.3:3128");
       },
       1, 1, "10.1.1.1", "10.1.1.1:8000", 1, "10.3.3.3", 3128, false},
      {"type 1, the browser's proxy off",
       [](CFakeRegistry& r) {
         r.Relay(1, "10.1.1.1", 8000);
         r.Dword(BROWSER_PROXY_REG_KEY, "ProxyEnable", 0);
         r.Text(BROWSER_PROXY_REG_KEY, "ProxyServer", "10.3.3.3:3128");
       },
       1, 1, "10.1.1.1", "10.1.1.1:8000", 0, "0.0.0.0", 0, false},
      {"type 1, the browser's proxy by name",
       [](CFakeRegistry& r) {
         r.Relay(1, "10.1.1.1", 8000);
         r.Dword(BROWSER_PROXY_REG_KEY, "ProxyEnable", 1);
         r.Text(BROWSER_PROXY_REG_KEY, "ProxyServer", "proxy.test:3128");
       },
       0, 0, "0.0.0.0", "", 0, "0.0.0.0", 0, false},
      {"type 0 ignores the browser",
       [](CFakeRegistry& r) {
         r.Relay(0, "10.1.1.1", 8000);
         r.Dword(BROWSER_PROXY_REG_KEY, "ProxyEnable", 1);
         r.Text(BROWSER_PROXY_REG_KEY, "ProxyServer", "10.3.3.3:3128");
       },
       1, 1, "10.1.1.1", "10.1.1.1:8000", 0, "0.0.0.0", 0, false},
      {"another type: no relay, the authorization still read",
       [](CFakeRegistry& r) {
         r.Proxy(1, "p", 1, 1);
         r.Dword(PROXY_REG_KEY, "HttpProxyType", 3);
         r.Text(PROXY_REG_KEY, "HttpProxyUser", "Aladdin");
         r.Text(PROXY_REG_KEY, "HttpProxyPass", "open sesame");
       },
       1, 0, "0.0.0.0", "", 0, "0.0.0.0", 0, true},
      {"an empty password: no authorization",
       [](CFakeRegistry& r) {
         r.Proxy(1, "p", 1, 1);
         r.Dword(PROXY_REG_KEY, "HttpProxyType", 3);
         r.Text(PROXY_REG_KEY, "HttpProxyUser", "Aladdin");
         r.Text(PROXY_REG_KEY, "HttpProxyPass", "");
       },
       1, 0, "0.0.0.0", "", 0, "0.0.0.0", 0, false},
  };
  for (const Case& c : cases) {
    CFakeRegistry reg;
    c.setup(reg);
    TUNNEL_SETTINGS s;
    int configured = -1;
    EXPECT_EQ(c.result, LoadTunnelSettings(reg, FakeResolve, &s, &configured)) << c.what;
    EXPECT_EQ(c.configured, configured) << c.what;
    if (c.configured) {
      EXPECT_EQ(c.relay, Dotted(s.relayAddress)) << c.what;
      EXPECT_EQ(c.host, s.host) << c.what;
      EXPECT_EQ(c.useProxy, s.useProxy) << c.what;
      if (c.useProxy) {
        EXPECT_EQ(c.proxy, Dotted(s.proxyAddress)) << c.what;
        EXPECT_EQ(c.proxyPort, s.proxyPort) << c.what;
      }
    }
    EXPECT_EQ(c.auth ? std::string("Proxy-Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==") : std::string(),
              s.authLine)
        << c.what;
  }
}

// -- the port remap ---------------------------------------------------------------

class CFakeIni : public IIniSource {
 public:
  std::map<std::string, std::string> values;  // "file|section|key"
  int GetString(const char* section, const char* key, const char* def, char* out, int size,
                const char* file) const override {
    auto it = values.find(std::string(file) + "|" + section + "|" + key);
    const std::string v = it == values.end() ? std::string(def) : it->second;
    std::snprintf(out, size_t(size), "%s", v.c_str());
    return int(std::strlen(out));
  }
};

std::set<std::string> g_files;
bool FakeExists(const char* path) { return g_files.count(path) != 0; }

TEST(P80Port, TheLanguageFileBesideTheProgram) {
  struct Case {
    const char* folder;
    const char* file;
  } cases[] = {
      {"C:\\Games\\Share\\Mahjong", "c:\\games\\Share\\LangRsc.ini"},
      {"C:\\Games\\Mahjong", "c:\\games\\Share\\LangRsc.ini"},
      {"D:\\a\\SHARE\\b\\share\\c", "d:\\a\\share\\b\\Share\\LangRsc.ini"},  // the last "\share"
      {"C:\\Mahjong", "c:\\Share\\LangRsc.ini"},
      {"C:", ""},
      {"", ""},
      // A trail byte 0x5C inside a double-byte character is no separator.
      {"C:\\Games\\\xB1\x5C" "share", "c:\\games\\Share\\LangRsc.ini"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.file, LangFileBesideProgram(c.folder)) << c.folder;
}

TEST(P80Port, LooksThePortUp) {
  CFakeIni ini;
  const char* beside = "c:\\games\\Share\\LangRsc.ini";
  const char* shared = "Z:\\platform\\LangRsc.ini";
  ini.values[std::string(beside) + "|P80Port|80"] = "443";
  ini.values[std::string(beside) + "|P80Port|81"] = "";
  ini.values[std::string(beside) + "|P80Port|82"] = "70000";
  ini.values[std::string(beside) + "|P80Port|83"] = "-5";
  ini.values[std::string(shared) + "|P80Port|80"] = "8443";
  struct Case {
    const char* what;
    std::set<std::string> files;
    const char* sharePath;
    unsigned port, mapped;
  } cases[] = {
      {"beside the program", {beside, shared}, "Z:\\platform", 80, 443},
      {"not listed", {beside}, "Z:\\platform", 9000, 0},
      {"empty value", {beside}, "Z:\\platform", 81, 0},
      {"not a port", {beside}, "Z:\\platform", 82, 0},
      {"negative", {beside}, "Z:\\platform", 83, 0},
      {"the shared folder's file", {shared}, "Z:\\platform", 80, 8443},
      {"neither file", {}, "Z:\\platform", 80, 0},
      {"no shared folder", {shared}, "", 80, 0},
  };
  for (const Case& c : cases) {
    g_files = c.files;
    EXPECT_EQ(c.mapped, LookUpP80Port(ini, FakeExists, "C:\\Games\\Mahjong", c.sharePath, c.port)) << c.what;
  }
}

// -- HTTP texts ---------------------------------------------------------------------

TEST(TunnelText, Base64) {
  struct Case {
    std::string in, out;
  } cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
               {std::string("\xFB\xFF\xBF", 3), "+/+/"}};
  for (const Case& c : cases) EXPECT_EQ(c.out, QMBase64Encode(c.in.data(), c.in.size())) << c.in;
}

TEST(TunnelText, HeaderLinesGoLast) {
  std::string r = "GET / HTTP/1.0\r\nA: 1\r\n\r\n";
  InsertHeaderLine(&r, "B: 2");
  EXPECT_EQ("GET / HTTP/1.0\r\nA: 1\r\nB: 2\r\n\r\n", r);
  InsertHeaderLine(&r, "");
  InsertHeaderLine(&r, NULL);
  EXPECT_EQ("GET / HTTP/1.0\r\nA: 1\r\nB: 2\r\n\r\n", r);
}

TEST(TunnelText, Requests) {
  EXPECT_EQ("CONNECT 1.2.3.4:9000 HTTP/1.1\r\nContent-Type: text/html\r\nProxy-Connection: Keep-Alive\r\n"
            "Content-length: 0\r\nProxy-Authorization: Basic eDp5\r\n\r\n",
            BuildTunnelConnect("1.2.3.4", 9000, "Proxy-Authorization: Basic eDp5"));
  EXPECT_EQ("CONNECT 1.2.3.4:9000 HTTP/1.1\r\nContent-Type: text/html\r\nProxy-Connection: Keep-Alive\r\n"
            "Content-length: 0\r\n\r\n",
            BuildTunnelConnect("1.2.3.4", 9000, ""));
  uint32_t ip = 0;
  ParseDottedIPv4("1.2.3.4", &ip);
  const uint8_t portBytes[2] = {0x23, 0x28};  // 9000 as sin_port holds it
  uint16_t port = 0;
  std::memcpy(&port, portBytes, 2);
  const std::string get = BuildTunnelGet(ip, port, "10.1.1.1:8000", "Redirect-Route: r1", "Proxy-Authorization: Basic eDp5");
  // The numbers are the fields' bytes read little-endian (as on the client's machine).
  const std::string ipText = std::to_string(0x04030201u), portText = std::to_string(0x2823);
  EXPECT_EQ("GET /default.asp?SERIALNO=&METHOD=CONNECT&USERID=&SERVERIP=" + ipText + "&SERVERPORT=" + portText +
                " HTTP/1.0\r\nAccept: */*\r\nAccept-Language: zh-cn\r\nAccept-Encoding: gzip, deflate\r\n"
                "USERAGENT: QMHTTPCLIENT\r\nCache-Control: no-cache, max-age=0\r\nHost: 10.1.1.1:8000\r\n"
                "Connection: keep-alive\r\nRedirect-Route: r1\r\nProxy-Authorization: Basic eDp5\r\n\r\n",
            get);
  EXPECT_EQ("POST /default.asp HTTP/1.0\r\nUSERAGENT: QMHTTPCLIENT\r\nMETHOD: SEND\r\nSERIALNO: 77\r\n"
            "Host: 10.1.1.1\r\nContent-Length: 1073741824\r\nProxy-Connection: Keep-Alive\r\n"
            "Cache-Control: no-cache, max-age=0\r\nContent-Type: application/octet-stream\r\n\r\n",
            BuildTunnelPost("77", "10.1.1.1", ""));
}

CHttpHeaderReader::STATE ReadAll(CHttpHeaderReader& r, const std::string& stream, size_t* used) {
  size_t pos = 0;
  while (r.Wanted() && pos < stream.size()) {
    size_t n = r.Wanted();
    if (n > stream.size() - pos) n = stream.size() - pos;
    r.Feed(stream.data() + pos, n);
    pos += n;
  }
  *used = pos;
  return r.State();
}

TEST(TunnelText, ResponseHeadersAreReadToTheirEndOnly) {
  struct Case {
    std::string stream;
    CHttpHeaderReader::STATE state;
    size_t used;  // bytes the reader took: never any of the body
    int status;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\nSERIALNO: 5\r\n\r\nBODY", CHttpHeaderReader::HEADER_COMPLETE, 32, 200},
      {"HTTP/1.0 302 Found\n\nBODY", CHttpHeaderReader::HEADER_COMPLETE, 20, 302},
      {"HTTP/1.1  100  Continue\r\n\r\n", CHttpHeaderReader::HEADER_COMPLETE, 27, 100},
      {"HTTP/1.0 200\r\n\r\n", CHttpHeaderReader::HEADER_COMPLETE, 16, -1},  // no reason phrase
      {"\r\n\r\n", CHttpHeaderReader::HEADER_COMPLETE, 4, -1},
      {"HTTP/1.0 200 OK\r\n", CHttpHeaderReader::HEADER_NEED_MORE, 17, 200},
      {"HTTP/1.0 200 OK\r\n" + std::string(1007, 'x') + "\r\n\r\n", CHttpHeaderReader::HEADER_TOO_LONG, 1025, 200},
      {"HTTP/1.0 200 OK\r\n" + std::string(1003, 'x') + "\r\n\r\n", CHttpHeaderReader::HEADER_COMPLETE, 1024, 200},
  };
  for (const Case& c : cases) {
    CHttpHeaderReader r;
    size_t used = 0;
    EXPECT_EQ(c.state, ReadAll(r, c.stream, &used)) << c.stream.substr(0, 40);
    EXPECT_EQ(c.used, used) << c.stream.substr(0, 40);
    EXPECT_EQ(c.status, HttpStatus(r.Text())) << c.stream.substr(0, 40);
  }
}

TEST(TunnelText, HeaderValues) {
  const std::string h =
      "HTTP/1.0 302 Found\r\nLocation: 10.0.0.5:8001\r\nRedirect-Route:r2\r\nserialno: low\r\nSERIALNO: 12345\r\n\r\n";
  struct Case {
    const char* name;
    size_t size;
    bool found;
    const char* value;
  } cases[] = {
      {"Location", 64, true, "10.0.0.5:8001"}, {"Redirect-Route", 64, true, "r2"},
      {"SERIALNO", 64, true, "12345"},         {"SERIALNO", 3, true, "12"},
      {"Serialno", 64, false, ""},             {"Missing", 64, false, ""},
  };
  for (const Case& c : cases) {
    char out[64] = {0};
    EXPECT_EQ(c.found, FindHttpHeader(h, c.name, out, c.size)) << c.name;
    if (c.found) {
      EXPECT_STREQ(c.value, out) << c.name;
    }
  }
  char out[8];
  EXPECT_TRUE(FindHttpHeader("X:", "X", out, sizeof out));
  EXPECT_STREQ("", out);
}

TEST(TunnelText, Locations) {
  struct Case {
    const char* text;
    bool ok;
    const char* address;
    unsigned port;
  } cases[] = {{"10.0.0.5:8001", true, "10.0.0.5", 8001}, {"10.0.0.5", false, "", 0},
               {"relay:8001", false, "", 0},             {"10.0.0.5:", false, "", 0},
               {"10.0.0.5:0", false, "", 0},             {"10.0.0.5:65536", false, "", 0},
               {"10.0.0.5:80x", false, "", 0},           {":80", false, "", 0}};
  for (const Case& c : cases) {
    uint32_t a = 0;
    uint16_t p = 0;
    EXPECT_EQ(c.ok, ParseTunnelLocation(c.text, &a, &p)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.address, Dotted(a)) << c.text;
      EXPECT_EQ(c.port, p) << c.text;
    }
  }
  EXPECT_EQ("10.1.1.1", TunnelHostText(FakeResolve("10.1.1.1"), 80));
  EXPECT_EQ("10.1.1.1:81", TunnelHostText(FakeResolve("10.1.1.1"), 81));
}

}  // namespace
