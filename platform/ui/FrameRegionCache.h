// The process-wide cache of skinned dialogs' frame regions, keyed by the
// background picture's name as the layout file writes it (letter case
// ignored), newest first. Records and their regions live as long as the
// process; a name longer than 63 characters is not cached (its dialog
// builds its own region). Portable: a region is an opaque handle here.
#pragma once

#include <cstddef>
#include <vector>

class QMFrameRegionCache {
 public:
  enum { MAX_NAME = 63 };
  // The region cached for name, or null.
  void* Find(const char* name) const;
  // Puts {name, region} first; false (nothing cached) for a null or
  // over-long name or a null region.
  bool Add(const char* name, void* region);
  size_t Count() const { return m_records.size(); }
  size_t Capacity() const { return m_records.capacity(); }

 private:
  struct Record {
    char name[MAX_NAME + 1];
    void* region;
  };
  std::vector<Record> m_records;  // newest last; searched from the back
};
