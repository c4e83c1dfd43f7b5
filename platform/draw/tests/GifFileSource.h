// A GIF read by the stand-in library's reader, handed to the composition as
// the library would hand it (records and index rows from malloc, palettes as
// RGB tables behind a handle); the host side of the tests and benchmarks.
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/draw/GifComposer.h"
#include "standins/QMGIFTGA/GifCanvas.h"
#include "standins/QMGIFTGA/GifDecoder.h"

// Plays an already decoded GIF through IGifSource, one frame per call, from copies that leave the
// decoded file untouched. Each record and its index row are separate heap blocks, given back
// through FreeRawFrame and FreeIndices, while palettes stay owned here until destruction. The
// frame cursor only moves forward, so a second pass needs a new object. A hand-set clock
// accompanies it.
class CGifFileSource : public IGifSource {
 public:
  explicit CGifFileSource(const GifFile& file, std::vector<uint8_t> systemRgb = {})
      : m_file(file), m_system(std::move(systemRgb)) {}
  ~CGifFileSource() override {
    for (auto* p : m_palettes) delete p;
  }
  bool GetImageSize(int32_t* w, int32_t* h, COLOR_REF* background) override {
    *w = m_file.width;
    *h = m_file.height;
    // The packed value has red on top and COLOR_REF has blue there: 0x112233 becomes 0x332211.
    const uint32_t rgb = GifBackgroundRgb(m_file);
    *background = MakeColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    return true;
  }
  uint32_t GetGlobalColorIndexTotal(uint16_t* value) override {
    *value = m_file.backgroundIndex;
    return m_file.globalCount;
  }
  bool GetGlobalColorIndexData(uint8_t* rgb, uint32_t bytes) override {
    // Copies no more than the table holds: with 4 colours and bytes = 768, 12 bytes are written
    // and the rest of rgb is left alone.
    std::memcpy(rgb, m_file.globalRgb, bytes < m_file.globalCount * 3 ? bytes : m_file.globalCount * 3);
    return true;
  }
  GIF_FRAME_RECORD* GetNextRawFrameData() override {
    if (m_next >= m_file.frames.size()) return nullptr;
    const GifFrame& f = m_file.frames[m_next++];
    // Zeroed, so hPalette stays null for a frame without local colours.
    GIF_FRAME_RECORD* r = static_cast<GIF_FRAME_RECORD*>(std::calloc(1, sizeof(GIF_FRAME_RECORD)));
    r->nX = f.x;
    r->nY = f.y;
    r->nWidth = f.width;
    r->nHeight = f.height;
    r->nRowLength = f.width;
    r->bTransparent = f.transparent;
    r->nTransparentIndex = f.transparentIndex;
    r->nDelay = f.delayMs;
    r->nDisposal = f.disposal;
    r->nLocalColors = f.localCount;
    if (f.localCount) {
      m_palettes.push_back(new std::vector<uint8_t>(f.localRgb, f.localRgb + f.localCount * 3));
      r->hPalette = m_palettes.back();
    }
    // The extra byte keeps the request above zero when a frame has no indices.
    r->pIndices = static_cast<uint8_t*>(std::malloc(f.indices.size() + 1));
    if (!f.indices.empty()) std::memcpy(r->pIndices, f.indices.data(), f.indices.size());
    return r;
  }
  void FreeRawFrame(GIF_FRAME_RECORD* record) override { std::free(record); }
  void FreeIndices(uint8_t* indices) override { std::free(indices); }
  uint32_t TakePalette(void* palette, uint32_t count, uint8_t* rgb) override {
    const auto* table = static_cast<const std::vector<uint8_t>*>(palette);
    // Counts whole colours: asking for 256 from a 12-byte table gives 4.
    const uint32_t n = count < table->size() / 3 ? count : static_cast<uint32_t>(table->size() / 3);
    if (n) std::memcpy(rgb, table->data(), n * 3);
    ++m_palettesTaken;
    return n;
  }
  uint32_t GetSystemPalette(uint8_t* rgb) override {
    // No size is passed in, so rgb must have room for the whole table.
    if (!m_system.empty()) std::memcpy(rgb, m_system.data(), m_system.size());
    return static_cast<uint32_t>(m_system.size() / 3);
  }
  int m_palettesTaken = 0;

 private:
  // Held by reference: the GifFile must outlive this object.
  const GifFile& m_file;
  std::vector<uint8_t> m_system;
  size_t m_next = 0;
  std::vector<std::vector<uint8_t>*> m_palettes;
};

class CManualClock : public IClock {
 public:
  uint32_t NowMs() override { return now; }
  // Time stands still until the owner changes this value.
  uint32_t now = 1000;
};
