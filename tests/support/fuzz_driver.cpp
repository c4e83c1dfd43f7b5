// Bounded mutation fuzzer for targets written against the libFuzzer entry
// point, where clang's libFuzzer is not at hand. It starts from the files of
// the seed folders (--seeds, any number) and a few built-in inputs,
// mutates them with a fixed-seed generator and runs for a bounded time, so a
// failure found in the test suite is reproducible with the same seed. The
// input a run dies on is kept; files given as arguments are replayed.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

// The input being run, written to "fuzz-failure.bin" in the working folder
// when the run dies on it (a failed check, a sanitizer report), so that the
// failure can be replayed.
const uint8_t* g_pInput = nullptr;
size_t g_nInput = 0;

void KeepInput() {
  static bool kept = false;
  if (kept || !g_pInput) return;
  kept = true;
  const int fd = open("fuzz-failure.bin", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  for (size_t at = 0; at < g_nInput;) {
    const ssize_t n = write(fd, g_pInput + at, g_nInput - at);
    if (n <= 0) break;
    at += static_cast<size_t>(n);
  }
  close(fd);
  const char note[] = "fuzz: the failing input is in fuzz-failure.bin\n";
  if (write(2, note, sizeof note - 1) < 0) return;
}

void OnAbort(int) {
  KeepInput();
  std::signal(SIGABRT, SIG_DFL);
  std::raise(SIGABRT);
}

void Run(const std::vector<uint8_t>& input) {
  g_pInput = input.data();
  g_nInput = input.size();
  LLVMFuzzerTestOneInput(input.data(), input.size());
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::vector<uint8_t> out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return out;
  uint8_t buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && out.size() < (1u << 20))
    out.insert(out.end(), buf, buf + n);
  std::fclose(f);
  return out;
}

void Mutate(std::vector<uint8_t>& v, std::mt19937& rng, const std::vector<std::vector<uint8_t>>& pool) {
  std::uniform_int_distribution<int> op(0, 7);
  int steps = 1 + static_cast<int>(rng() % 4);
  for (int s = 0; s < steps; ++s) {
    switch (op(rng)) {
      case 0:  // flip a bit
        if (!v.empty()) v[rng() % v.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
        break;
      case 1:  // random byte
        if (!v.empty()) v[rng() % v.size()] = static_cast<uint8_t>(rng());
        break;
      case 2:  // insert bytes
        if (v.size() < 65536) {
          size_t at = v.empty() ? 0 : rng() % (v.size() + 1);
          size_t n = 1 + rng() % 8;
          for (size_t i = 0; i < n; ++i) v.insert(v.begin() + at, static_cast<uint8_t>(rng()));
        }
        break;
      case 3:  // erase bytes
        if (!v.empty()) {
          size_t at = rng() % v.size();
          size_t n = 1 + rng() % std::min<size_t>(16, v.size() - at);
          v.erase(v.begin() + at, v.begin() + at + n);
        }
        break;
      case 4:  // interesting 32-bit value
        if (v.size() >= 4) {
          static const uint32_t vals[] = {0, 1, 0x7F, 0x80, 0xFF, 0x100, 0xFFFF, 0x10000,
                                          0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xC0000000u};
          uint32_t x = vals[rng() % (sizeof vals / sizeof vals[0])];
          size_t at = rng() % (v.size() - 3);
          std::memcpy(&v[at], &x, 4);
        }
        break;
      case 5:  // truncate
        if (!v.empty()) v.resize(rng() % v.size());
        break;
      case 6:  // splice with another input
        if (!pool.empty()) {
          const auto& o = pool[rng() % pool.size()];
          if (!o.empty()) {
            size_t from = rng() % o.size();
            size_t n = std::min<size_t>(o.size() - from, 1 + rng() % 64);
            size_t at = v.empty() ? 0 : rng() % (v.size() + 1);
            v.insert(v.begin() + at, o.begin() + from, o.begin() + from + n);
          }
        }
        break;
      default:  // duplicate a block
        if (!v.empty() && v.size() < 65536) {
          size_t from = rng() % v.size();
          size_t n = std::min<size_t>(v.size() - from, 1 + rng() % 32);
          std::vector<uint8_t> blk(v.begin() + from, v.begin() + from + n);
          v.insert(v.begin() + rng() % (v.size() + 1), blk.begin(), blk.end());
        }
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  std::vector<std::string> seeds, replays;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atof(argv[++i]);
    else if (!std::strcmp(argv[i], "--seeds") && i + 1 < argc) seeds.push_back(argv[++i]);
    else replays.push_back(argv[i]);
  }
  if (!replays.empty()) {  // runs the given inputs once each, as libFuzzer does
    for (const std::string& file : replays) Run(ReadFile(file));
    std::printf("fuzz: %zu inputs replayed, no failure\n", replays.size());
    return 0;
  }
  if (const char* s = std::getenv("VEKO_FUZZ_SECONDS")) seconds = std::atof(s);
  unsigned seed = 12345;
  if (const char* s = std::getenv("VEKO_FUZZ_SEED")) seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));

  std::vector<std::vector<uint8_t>> pool;
  pool.push_back({});
  pool.push_back({0});
  pool.push_back(std::vector<uint8_t>(64, 0xFF));
  for (const std::string& dir : seeds) {
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        pool.push_back(ReadFile(dir + "/" + e->d_name));
      }
      closedir(d);
    }
  }
  std::signal(SIGABRT, OnAbort);
  if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(KeepInput);
  for (const auto& p : pool) Run(p);

  std::mt19937 rng(seed);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  unsigned long runs = 0;
  std::vector<uint8_t> cur;
  while (std::chrono::steady_clock::now() < end) {
    for (int k = 0; k < 256; ++k) {
      cur = pool[rng() % pool.size()];
      Mutate(cur, rng, pool);
      Run(cur);
      ++runs;
      if (pool.size() < 512 && (rng() % 64) == 0) pool.push_back(cur);
    }
  }
  std::printf("fuzz: %lu runs in %.0f s (seed %u), no failure\n", runs, seconds, seed);
  return 0;
}
