// For the tests of the directory watch: its events gathered until enough have come.
#ifndef ZOTA_WATCH_DIRECTORY_WATCH_TESTING_H_
#define ZOTA_WATCH_DIRECTORY_WATCH_TESTING_H_

#include <chrono>
#include <functional>

#include "platform/watch_signals.h"
#include "watch/directory_watch.h"

namespace zota {

// The notices may come from the system a moment after the change (on Windows): the events of up to
// a few seconds, merged, until `enough` holds of them.
inline DirectoryEvents EventsUntil(DirectoryWatch& watch,
                                   const std::function<bool(const DirectoryEvents&)>& enough) {
  WatchSignals signals;
  DirectoryEvents all;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!enough(all) && std::chrono::steady_clock::now() < end) {
    watch.Wait(signals, 100);
    DirectoryEvents events = watch.Read();
    all.last_read_conferences.merge(events.last_read_conferences);
    all.conference_file |= events.conference_file;
    all.lost |= events.lost;
    all.gone |= events.gone;
  }
  return all;
}

}  // namespace zota

#endif  // ZOTA_WATCH_DIRECTORY_WATCH_TESTING_H_
