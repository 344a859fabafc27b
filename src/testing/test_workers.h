// How many workers the test fixtures give a run: what a main gives one on a machine of eight
// processors or more, whatever the machine the tests run on. Tests of the same case at other
// counts make runs of their own.
#ifndef ZOTA_TESTING_TEST_WORKERS_H_
#define ZOTA_TESTING_TEST_WORKERS_H_

namespace zota {

constexpr int kTestWorkers = 8;

// The counts a test runs the same case at: none (the run's thread does all), one, and many.
constexpr int kWorkerCounts[] = {0, 1, 8};

}  // namespace zota

#endif  // ZOTA_TESTING_TEST_WORKERS_H_
