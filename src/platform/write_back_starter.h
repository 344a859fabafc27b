// Starts the disk on files just written, on a thread of its own: asking the kernel to start
// writing a file back costs the asker the work of sending its pages to the disk, which this
// takes off the thread that goes on making files. Only a hint: a later sync still waits for
// whatever is not on the disk yet, so a hint dropped or not yet acted on costs nothing but time.
#ifndef ZOTA_PLATFORM_WRITE_BACK_STARTER_H_
#define ZOTA_PLATFORM_WRITE_BACK_STARTER_H_

namespace zota {

// Starts the write-back of the file open on `fd` soon, on the starter's thread; the caller
// may close `fd` at once. Falls back to starting it here when the starter cannot take it.
void StartWriteBackSoon(int fd);

}  // namespace zota

#endif  // ZOTA_PLATFORM_WRITE_BACK_STARTER_H_
