/*
 * Sets up an operation's surroundings in memory and reaches ZOTA's own files there by the names
 * that the run context forms.
 */
#include "testing/memory_fixture.h"

namespace zota {

MemoryFixture::MemoryFixture()
    : clock_(LocalTime{1995, 12, 21, 13, 5, 30}), context_{files_, screen_,  keyboard_,
                                                           clock_, threads_, caller_dir_} {
  // Without it, creating a file in the caller directory would raise kPathNotFound.
  files_.MakeDirectory(caller_dir_);
}

std::string MemoryFixture::ReadOwn(const std::string& name) const {
  const std::string* content = files_.Find(context_.OwnFile(name));
  if (content == nullptr) {
    // ADD_FAILURE lets the test run on, so a value must still be returned.
    ADD_FAILURE() << name << " is not there";
    return "";
  }
  return *content;
}

void MemoryFixture::WriteOwn(const std::string& name, const std::string& content) {
  files_.Put(context_.OwnFile(name), content);
}

bool MemoryFixture::OwnExists(const std::string& name) const {
  return files_.Find(context_.OwnFile(name)) != nullptr;
}

std::vector<std::string> MemoryFixture::OwnFileNames() const {
  std::vector<std::string> names;
  for (const std::string& name : files_.FileNames(caller_dir_)) {
    if (name != "ZOTA.LCK") names.push_back(name);
  }
  return names;
}

}  // namespace zota
