// README's two commands start with tools/install-deps: on a fresh machine it installs what the
// build lacks, on a machine that has it all it asks nothing of apt (so it works offline), and
// where apt cannot help it names what is missing. Run here against stand-ins for dpkg-query,
// apt-get, id and sudo, so that the machine's own packages are never touched.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/linux_only.h"
#include "testing/run_binary.h"
#include "testing/shell_command.h"
#include "testing/temp_dir.h"

namespace zota {
namespace {

const std::vector<std::string> kBuildSet = {
    "cmake",          "ninja-build",  "g++",         "nlohmann-json3-dev",
    "libsqlite3-dev", "libgtest-dev", "libgmock-dev"};
// What apt-get is called with before its command.
const std::string kApt = "-qq -o DPkg::Lock::Timeout=300 ";

// A machine as install-deps sees it: the packages installed, whether apt can reach the archive,
// who runs it and whether sudo is there, and whether apt already has the i386 architecture and
// a deb-src line (which --ci needs). Its PATH holds the stand-ins and the few real tools the
// script needs besides; apt's sources lie in the machine's own directory.
class FakeMachine {
 public:
  FakeMachine(const std::vector<std::string>& installed, bool online, bool root, bool sudo,
              bool apt_ready = true) {
    std::string list;
    for (const std::string& package : installed) list += package + "\n";
    WriteNativeFile(state_ + "/installed", list);
    WriteNativeFile(state_ + "/apt.log", "");
    WriteNativeFile(state_ + "/architectures", apt_ready ? "i386\n" : "");
    WriteNativeFile(sources_ + "/debian.sources",
                    "Types: deb\nURIs: http://archive.invalid/debian\nSuites: bookworm "
                    "bookworm-updates\nComponents: main\nSigned-By: /keys/debian.gpg\n");
    if (apt_ready)
      WriteNativeFile(sources_ + "/src.list", "deb-src http://a.invalid bookworm main\n");
    const std::string installed_list = ShellQuote(state_ + "/installed");
    const std::string apt_log = ShellQuote(state_ + "/apt.log");
    Stub("dpkg", "case $1 in\n  --print-foreign-architectures) cat " +
                     ShellQuote(state_ + "/architectures") +
                     " ;;\n  --add-architecture) echo \"$2\" >>" +
                     ShellQuote(state_ + "/architectures") + "; echo \"dpkg $*\" >>" + apt_log +
                     " ;;\nesac\n");
    Stub("apt-config",
         "echo \"source_list='/nonexistent/sources.list' source_parts='" + sources_ + "/'\"\n");
    // The last argument is the package asked about.
    Stub("dpkg-query",
         "for p; do :; done\nwhile read -r q; do\n"
         "  [ \"$q\" = \"$p\" ] && { printf installed; exit 0; }\ndone <" +
             installed_list + "\nexit 1\n");
    // Online, what follows "install" is installed; offline, every call fails as apt does.
    const std::string online_apt = "seen=0\nfor a; do\n  [ $seen = 1 ] && echo \"$a\" >>" +
                                   installed_list +
                                   "\n  [ \"$a\" = install ] && seen=1\ndone\nexit 0\n";
    const std::string offline_apt =
        "case $* in *update*) echo 'W: Failed to fetch' ;; *) echo 'E: Unable to locate package' "
        ";; esac\nexit 100\n";
    Stub("apt-get",
         "echo \"$DEBIAN_FRONTEND $*\" >>" + apt_log + "\n" + (online ? online_apt : offline_apt));
    Stub("id", root ? "echo 0\n" : "echo 1000\n");
    if (sudo) Stub("sudo", "echo sudo >>" + apt_log + "\nexec \"$@\"\n");
    for (const char* tool : {"env", "mktemp", "rm", "cat", "tr", "grep", "awk", "tee"}) {
      std::filesystem::create_symlink(std::filesystem::path("/usr/bin") / tool, bin_ + "/" + tool);
    }
  }

  BinaryResult Run(const std::vector<std::string>& arguments) const {
    BinaryRun run{"/bin/bash", {std::string(ZOTA_SOURCE_DIR) + "/tools/install-deps"}};
    run.args.insert(run.args.end(), arguments.begin(), arguments.end());
    run.environment = {{"PATH", bin_}, {"TMPDIR", temp_.path()}, {"DEBIAN_FRONTEND", ""}};
    return RunBinary(run);
  }
  std::string AptLog() const { return ReadNativeFile(state_ + "/apt.log"); }
  std::string SourcesDirectory() const { return sources_; }

 private:
  void Stub(const std::string& name, const std::string& body) const {
    const std::string path = bin_ + "/" + name;
    WriteNativeFile(path, "#!/bin/sh\n" + body);
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                  std::filesystem::perms::others_exec);
  }

  TempDir temp_;
  std::string bin_ = temp_.MakeDirectory("bin");
  std::string state_ = temp_.MakeDirectory("state");
  std::string sources_ = temp_.MakeDirectory("sources.list.d");
};

std::vector<std::string> Without(std::vector<std::string> packages, const std::string& gone) {
  std::erase(packages, gone);
  return packages;
}

TEST(InstallDepsTest, InstallsOnlyWhatIsMissingAndNamesWhatItCannot) {
  ZOTA_LINUX_ONLY("tools/install-deps is a bash script for Debian's apt-get");
  const std::vector<std::string> no_json = Without(kBuildSet, "nlohmann-json3-dev");
  std::vector<std::string> ci_set = kBuildSet;
  for (const char* package : {"tmux",
                              "chromium",
                              "dosbox",
                              "e2fsprogs",
                              "util-linux",
                              "mount",
                              "strace",
                              "sqlite3",
                              "git",
                              "clang",
                              "libclang-rt-14-dev",
                              "clang-format",
                              "clang-tidy",
                              "dpkg-dev",
                              "file",
                              "lintian",
                              "man-db",
                              "g++-mingw-w64-x86-64-posix",
                              "g++-mingw-w64-i686-posix",
                              "wine",
                              "wine64",
                              "wine32:i386",
                              "googletest",
                              "tcl",
                              "zip",
                              "unzip",
                              "groff-base"}) {
    ci_set.push_back(package);
  }
  const std::string offline_end =
      "install-deps: missing: nlohmann-json3-dev\n"
      "install-deps: apt-get failed (its messages are above; is the machine offline?); "
      "install them (apt-get install nlohmann-json3-dev) and run it again.\n";
  const struct {
    const char* what;
    std::vector<std::string> installed;
    bool online;
    bool root;
    bool sudo;
    std::vector<std::string> arguments;
    BinaryResult expected;
    std::string apt_log;
  } cases[] = {
      {"the build set there, offline: nothing asked of apt, the CI tools not wanted",
       kBuildSet,
       false,
       true,
       true,
       {},
       {0, "", ""},
       ""},
      {"all there for --ci, offline", ci_set, false, false, false, {"--ci"}, {0, "", ""}, ""},
      {"one missing, as root",
       no_json,
       true,
       true,
       true,
       {},
       {0, "install-deps: installing nlohmann-json3-dev\n", ""},
       "noninteractive " + kApt + "update\nnoninteractive " + kApt +
           "-y install nlohmann-json3-dev\n"},
      {"one missing, through sudo",
       no_json,
       true,
       false,
       true,
       {},
       {0, "install-deps: installing nlohmann-json3-dev\n", ""},
       "sudo\nnoninteractive " + kApt + "update\nsudo\nnoninteractive " + kApt +
           "-y install nlohmann-json3-dev\n"},
      {"--ci adds what only the tests and CI use",
       Without(ci_set, "tmux"),
       true,
       true,
       true,
       {"--ci"},
       {0, "install-deps: installing tmux\n", ""},
       "noninteractive " + kApt + "update\nnoninteractive " + kApt + "-y install tmux\n"},
      {"one missing, offline",
       no_json,
       false,
       true,
       true,
       {},
       {1, "install-deps: installing nlohmann-json3-dev\n",
        "W: Failed to fetch\nE: Unable to locate package\n" + offline_end},
       "noninteractive " + kApt + "update\nnoninteractive " + kApt +
           "-y install nlohmann-json3-dev\n"},
      {"one missing, not root and no sudo",
       no_json,
       true,
       false,
       false,
       {},
       {1, "",
        "install-deps: missing: nlohmann-json3-dev\n"
        "install-deps: not root, and no sudo to run apt-get with; install them (apt-get install "
        "nlohmann-json3-dev) and run it again.\n"},
       ""},
      {"an unknown option",
       kBuildSet,
       true,
       true,
       true,
       {"--all"},
       {2, "", "install-deps: unknown option --all\nUsage: tools/install-deps [--ci]\n"},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const FakeMachine machine(c.installed, c.online, c.root, c.sudo);
    const BinaryResult result = machine.Run(c.arguments);
    EXPECT_EQ(result.exit_code, c.expected.exit_code);
    EXPECT_EQ(result.out, c.expected.out);
    EXPECT_EQ(result.err, c.expected.err);
    EXPECT_EQ(machine.AptLog(), c.apt_log);
  }
}

// --ci needs wine32 from the i386 architecture and SQLite's source package: on a machine whose
// apt has neither, it adds both (the source line for the archive the machine already uses) and
// updates, even with every package there.
TEST(InstallDepsTest, CiAddsTheI386ArchitectureAndASourceLine) {
  const FakeMachine machine(kBuildSet, true, true, true, false);
  const BinaryResult result = machine.Run({"--ci"});
  const std::string sources = machine.SourcesDirectory() + "/zota-deb-src.sources";
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_THAT(result.out, testing::StartsWith("install-deps: adding the i386 architecture\n"
                                              "install-deps: adding " +
                                              sources + "\ninstall-deps: installing tmux "));
  EXPECT_THAT(machine.AptLog(),
              testing::StartsWith("dpkg --add-architecture i386\nnoninteractive " + kApt +
                                  "update\nnoninteractive " + kApt + "-y install tmux "));
  EXPECT_EQ(ReadNativeFile(sources),
            "Types: deb-src\nURIs: http://archive.invalid/debian\nSuites: bookworm\n"
            "Components: main\nSigned-By: /keys/debian.gpg\n");

  // Once both are there, nothing more is asked of apt.
  EXPECT_EQ(machine.Run({"--ci"}).exit_code, 0);
  EXPECT_EQ(machine.AptLog().find("update", machine.AptLog().find("update") + 1),
            std::string::npos);
}

}  // namespace
}  // namespace zota
