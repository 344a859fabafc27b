/*
 * Gathers small appends in a 64 KiB buffer and writes larger ones directly, keeping the order of
 * the calls. Sync and Close write the buffer out and then flush the file if anything was appended
 * since the last flush; StartWriteBack only writes the buffer. After Close, Append fails and the
 * other methods do nothing.
 */
#include "platform/windows_writable_file.h"

#include <utility>

#include "platform/failure.h"

namespace zota {

namespace {

constexpr std::size_t kWriteBufferSize = std::size_t{64} * 1024;

}  // namespace

WindowsWritableFile::WindowsWritableFile(windows::Handle file, std::string name)
    : file_(std::move(file)), name_(std::move(name)) {
  buffer_.reserve(kWriteBufferSize);
}

WindowsWritableFile::~WindowsWritableFile() {
  try {
    Close();
  } catch (const Failure&) {
    // A destructor must not throw; a caller that cares about the outcome calls Close.
  }
}

void WindowsWritableFile::Append(std::string_view data) {
  if (!file_.valid()) throw Failure(kBadFileNameOrNumber, name_);
  if (data.empty()) return;
  unflushed_ = true;
  // From 4096 bytes on, data skips the buffer, but only when no earlier bytes wait there to go
  // first.
  if (buffer_.empty() && data.size() >= kWriteBufferSize / 16) {
    windows::WriteAll(file_, data, windows::kAtPosition, name_);
    return;
  }
  // With 60000 bytes waiting, 10000 more pass 65536: the buffer is written out and the new bytes
  // start it afresh.
  if (buffer_.size() + data.size() > kWriteBufferSize) {
    WriteBuffer(file_);
    if (data.size() >= kWriteBufferSize) {
      windows::WriteAll(file_, data, windows::kAtPosition, name_);
      return;
    }
  }
  buffer_.append(data);
}

void WindowsWritableFile::Sync() {
  if (!file_.valid()) return;
  WriteBuffer(file_);
  if (!unflushed_) return;
  windows::Flush(file_, name_);
  unflushed_ = false;
}

void WindowsWritableFile::StartWriteBack() {
  if (file_.valid()) WriteBuffer(file_);
}

void WindowsWritableFile::TakeAttributes(const FileAttributes& attributes) {
  if (file_.valid()) windows::GiveAttributes(file_, attributes.mode, name_);
}

void WindowsWritableFile::Close() {
  if (!file_.valid()) return;
  // Closed whatever comes of the last write and the flush.
  windows::Handle file = std::move(file_);
  file_ = windows::Handle();
  WriteBuffer(file);
  if (unflushed_) windows::Flush(file, name_);
  unflushed_ = false;
}

void WindowsWritableFile::WriteBuffer(const windows::Handle& file) {
  try {
    windows::WriteAll(file, buffer_, windows::kAtPosition, name_);
  } catch (const Failure&) {
    // Dropped on failure too, so that a later Close or the destructor does not write the same
    // bytes again.
    buffer_.clear();
    throw;
  }
  buffer_.clear();
}

}  // namespace zota
