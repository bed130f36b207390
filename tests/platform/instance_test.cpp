// One running instance per user, across processes: the helper program
// starts as the reader does (see instance_helper.cpp).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// The test process's environment, copied into the helper's so that it inherits every variable
// except the two the constructor replaces.
extern char** environ;

namespace {
// One run of the helper, its standard output and error read line by line.
class Helper {
 public:
  // Spawns the helper with its standard output and error both on one pipe's write end.
  // XDG_RUNTIME_DIR points at the test's own directory, so each test has its own socket; offscreen
  // Qt needs no display. If pipe fails, pid_ and output_ stay -1.
  Helper(const std::string& runtimeDirectory, const std::vector<std::string>& arguments) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> environment{"XDG_RUNTIME_DIR=" + runtimeDirectory,
                                         "QT_QPA_PLATFORM=offscreen"};
    // Inherited copies of the two replaced variables are dropped so the child sees one value for
    // each; 16 is the length of each prefix including its '='.
    for (char** entry = environ; *entry != nullptr; ++entry)
      if (std::strncmp(*entry, "XDG_RUNTIME_DIR=", 16) != 0 &&
          std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0)
        environment.emplace_back(*entry);
    std::vector<std::string> argv{KESTRO_INSTANCE_HELPER};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const std::vector<char*> argvPointers = Pointers(argv);
    const std::vector<char*> environmentPointers = Pointers(environment);
    posix_spawn(&pid_, KESTRO_INSTANCE_HELPER, &actions, nullptr, argvPointers.data(),
                environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end. Otherwise read would never return 0 after the child
    // exits, and AllLines would always run to the 20-second deadline.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;
  // A helper never waited for is killed and reaped, so a failed assertion leaves no running
  // instance holding the socket.
  ~Helper() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (output_ >= 0) close(output_);
  }

  // Reads lines until `wanted`; false on end of output or after 20 seconds.
  bool WaitFor(const std::string& wanted) {
    // A single deadline covers the whole call, so 20 seconds is the total wait however many lines
    // arrive.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (std::string line; NextLine(deadline, &line);) {
      // Every line read is kept, including those before the wanted one, so AllLines later returns
      // the whole output and not just what follows.
      lines_.push_back(line);
      if (line == wanted) return true;
    }
    return false;
  }
  // Every line up to the end of the output.
  std::vector<std::string> AllLines() {
    // Waits for a line beginning with a control byte, so reading goes on to the end of output or
    // to the deadline. The kept lines include those read by earlier WaitFor calls.
    WaitFor("\x01never");
    return lines_;
  }
  // Reaps the child and returns its exit code, or -1 when it ended by a signal. ended_ stops the
  // destructor from signalling a pid already reaped.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void Kill() {
    kill(pid_, SIGKILL);
    Wait();
  }
  void Signal(int number) const { kill(pid_, number); }

 private:
  // Takes non-const strings because posix_spawn wants char*. The pointers point into those
  // strings, so they must outlive the spawn, and the list ends in the null the call requires.
  static std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
  }

  // A complete buffered line is returned first. Otherwise it polls for the time left and reads up
  // to 256 bytes. It fails on timeout, poll error, end of output or read error, so a last line
  // without '\n' is never returned.
  bool NextLine(std::chrono::steady_clock::time_point deadline, std::string* line) {
    for (;;) {
      if (const auto end = buffer_.find('\n'); end != std::string::npos) {
        *line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd waiting{output_, POLLIN, 0};
      // The remaining time in milliseconds is the poll timeout; zero or less means the deadline
      // has passed, so no poll is made.
      if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) return false;
      char chunk[256];
      const ssize_t got = read(output_, chunk, sizeof chunk);
      if (got <= 0) return false;
      buffer_.append(chunk, static_cast<std::size_t>(got));
    }
  }

  pid_t pid_ = -1;
  int output_ = -1;
  bool ended_ = false;
  std::string buffer_;
  std::vector<std::string> lines_;
};

// Each test gets a fresh directory from mkdtemp as the helpers' runtime directory, so socket files
// never carry over between tests; TearDown removes it with everything in it.
class InstanceTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kestro-instance-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string SocketPath() const { return directory_ + "/kestro-vowels.socket"; }

  // A second start: its lines, and exit status 0 checked.
  std::vector<std::string> SecondStart() {
    // Runs a second start to its end. AllLines reads to end of output before Wait, so the child
    // cannot block on a full pipe.
    Helper second(directory_, {"start"});
    std::vector<std::string> lines = second.AllLines();
    EXPECT_EQ(second.Wait(), 0);
    return lines;
  }

  // The closer must confirm with "closed", then the running instance must print "ended" and exit
  // with status 0.
  void Close(Helper& running) {
    Helper closer(directory_, {"close"});
    EXPECT_TRUE(closer.WaitFor("closed"));
    EXPECT_TRUE(running.WaitFor("ended"));
    EXPECT_EQ(running.Wait(), 0);
  }

  // Leaves a socket file that nobody listens on, as a crash does.
  void LeaveStaleSocket() const {
    // Binding creates the socket file; closing without listen or unlink leaves a path on which any
    // connect is refused, as after a crash.
    const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The struct is zeroed, and strncpy copies at most one byte fewer than sun_path holds, so the
    // path stays terminated even when cut.
    std::strncpy(address.sun_path, SocketPath().c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(socketFd);
    ASSERT_TRUE(std::filesystem::exists(SocketPath()));
  }

  std::string directory_;
};

using Lines = std::vector<std::string>;

TEST_F(InstanceTest, SecondStartHandsTheRequestToTheRunningInstance) {
  struct Case {
    const char* inFront;
    Lines secondSays;
    Lines runningSays;  // after "running"
  };
  // An empty inFront adds no argument, so the main window is in front. With it, the second start
  // sends a command answered 77 and the instance logs command 119; "other" gets raised and
  // activated; "dialog" gets neither.
  for (const Case& c : {Case{"", {"found", "sent 77"}, {"command 119"}},
                        Case{"other", {"found", "raised"}, {"activated"}},
                        Case{"dialog", {"found"}, {}}}) {
    SCOPED_TRACE(std::string("in front: ") + (*c.inFront ? c.inFront : "the main window"));
    std::vector<std::string> arguments{"start"};
    if (*c.inFront) arguments.emplace_back(c.inFront);
    Helper running(directory_, arguments);
    ASSERT_TRUE(running.WaitFor("running"));
    EXPECT_EQ(SecondStart(), c.secondSays);
    for (const std::string& line : c.runningSays) EXPECT_TRUE(running.WaitFor(line)) << line;
    Close(running);
    // Checked on every pass, so each following pass starts with no socket file.
    EXPECT_FALSE(std::filesystem::exists(SocketPath())) << "the socket goes with the instance";
  }
}

TEST_F(InstanceTest, AStaleSocketDoesNotStopAStart) {
  LeaveStaleSocket();
  // Both kinds of stale file must be taken over: one bound by the test and never listened on, and
  // one left by an instance killed with SIGKILL.
  Helper first(directory_, {"start"});
  ASSERT_TRUE(first.WaitFor("running"));
  first.Kill();  // a crash leaves its socket behind
  ASSERT_TRUE(std::filesystem::exists(SocketPath()));
  Helper next(directory_, {"start"});
  ASSERT_TRUE(next.WaitFor("running"));
  EXPECT_EQ(SecondStart(), (Lines{"found", "sent 77"}));
  Close(next);
}

// Two starts race, and whichever prints "running" first is the runner. When one does not,
// one.WaitFor has already read one's whole output into its kept lines, so other.AllLines still
// returns them.
TEST_F(InstanceTest, SimultaneousStartsRunOnce) {
  Helper one(directory_, {"start"});
  Helper two(directory_, {"start"});
  const bool oneRuns = one.WaitFor("running");
  Helper& other = oneRuns ? two : one;
  Helper& runner = oneRuns ? one : two;
  if (!oneRuns) {
    ASSERT_TRUE(two.WaitFor("running"));
  }
  const Lines otherSays = other.AllLines();
  ASSERT_FALSE(otherSays.empty());
  EXPECT_EQ(otherSays.front(), "found");
  EXPECT_EQ(other.Wait(), 0);
  Close(runner);
}

TEST_F(InstanceTest, AnOversizedRequestIsRefusedAndTheInstanceGoesOn) {
  Helper running(directory_, {"start"});
  ASSERT_TRUE(running.WaitFor("running"));
  const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, SocketPath().c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(connect(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The frame announces far more than the four payload bytes that follow, so the instance must
  // judge it by the announced length alone.
  const unsigned char hugeFrame[] = {0x00, 0x10, 0x00, 0x00, 1, 2, 3, 4};  // 1 MiB announced
  ASSERT_EQ(write(socketFd, hugeFrame, sizeof hugeFrame), static_cast<ssize_t>(sizeof hugeFrame));
  pollfd waiting{socketFd, POLLIN, 0};
  // A connection the instance closes becomes readable at once, with read returning 0; 10 seconds
  // bounds the wait.
  ASSERT_EQ(poll(&waiting, 1, 10000), 1);
  char reply;
  EXPECT_EQ(read(socketFd, &reply, 1), 0) << "the connection is closed";
  close(socketFd);
  // The normal second start afterwards shows the instance still serves requests.
  EXPECT_EQ(SecondStart(), (Lines{"found", "sent 77"}));
  Close(running);
}
// The request protocol as another process speaks it, byte by byte: frames
// of a 32-bit big-endian length and a payload in Qt's data stream format.
class RawClient {
 public:
  // The connect result is kept for Connected(); the descriptor is closed in the destructor even
  // when the connection failed.
  explicit RawClient(const std::string& socketPath) : fd_(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { close(fd_); }
  bool Connected() const { return connected_; }

  // Asks for the window of class and title "Kestro (Vowels)"; its id.
  std::int64_t Find() {
    // Payload: opcode byte 1, then the same text twice, as class and as title. The 15-unit text
    // goes out as length 30 and then 30 bytes.
    std::string payload(1, '\x01');
    for (int i = 0; i < 2; ++i) AppendText(payload, u"Kestro (Vowels)");
    return Ask(payload);
  }
  // Sends a message to the window; the answer.
  std::int64_t Send(std::int64_t window, std::uint32_t message, std::uint64_t wParam) {
    // Opcode 6, then window (8 bytes), message (4) and wParam (8), all big-endian: a 21-byte
    // payload in a 25-byte frame.
    std::string payload(1, '\x06');
    AppendNumber(payload, static_cast<std::uint64_t>(window), 8);
    AppendNumber(payload, message, 4);
    AppendNumber(payload, wParam, 8);
    return Ask(payload);
  }

 private:
  // Most significant byte first; for example, 30 with size 4 gives 00 00 00 1E.
  static void AppendNumber(std::string& bytes, std::uint64_t value, int size) {
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
      bytes += static_cast<char>((value >> shift) & 0xFF);
  }
  static void AppendText(std::string& bytes, const std::u16string& text) {
    // The prefix counts bytes, not units: two per UTF-16 unit, each unit written high byte first.
    AppendNumber(bytes, text.size() * 2, 4);
    for (char16_t unit : text) AppendNumber(bytes, unit, 2);
  }
  // Writes one frame and reads the one-number reply (-1 when none comes).
  std::int64_t Ask(const std::string& payload) {
    std::string frame;
    AppendNumber(frame, payload.size(), 4);
    frame += payload;
    if (write(fd_, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) return -1;
    unsigned char reply[12];
    std::size_t got = 0;
    while (got < sizeof reply) {
      pollfd waiting{fd_, POLLIN, 0};
      if (poll(&waiting, 1, 10000) != 1) return -1;
      const ssize_t n = read(fd_, reply + got, sizeof reply - got);
      if (n <= 0) return -1;
      got += static_cast<std::size_t>(n);
    }
    std::uint64_t value = 0;
    // The answer is bytes 4 to 11 taken as a big-endian 64-bit number; the first four bytes are
    // skipped.
    for (int i = 4; i < 12; ++i) value = (value << 8) | reply[i];
    return static_cast<std::int64_t>(value);
  }

  int fd_;
  bool connected_ = false;
};

// Only WM_COMMAND, WM_CLOSE, WM_HELP and message 1023 are taken from
// another process; anything else (here WM_DESTROY and WM_QUIT, which would
// end the instance) is refused with 0, and the instance goes on.
TEST_F(InstanceTest, MessagesNotTakenFromOutsideAreRefused) {
  Helper running(directory_, {"start"});
  ASSERT_TRUE(running.WaitFor("running"));
  RawClient client(SocketPath());
  ASSERT_TRUE(client.Connected());
  const std::int64_t window = client.Find();
  ASSERT_GT(window, 0);
  EXPECT_EQ(client.Send(window, 0x0002, 0), 0);  // WM_DESTROY
  EXPECT_EQ(client.Send(window, 0x0012, 0), 0);  // WM_QUIT
  // 0x0111 is WM_COMMAND. Because the instance logs "command 119", the answer 77 is shown to come
  // from handling it, and the later second start shows the refused messages did not end the
  // instance.
  EXPECT_EQ(client.Send(window, 0x0111, 119), 77) << "an accepted command is handled";
  EXPECT_TRUE(running.WaitFor("command 119"));
  EXPECT_EQ(SecondStart(), (Lines{"found", "sent 77"}));
  Close(running);
}

TEST_F(InstanceTest, AStoppedInstanceEndsASecondStartWithStatusOne) {
  Helper running(directory_, {"start"});
  ASSERT_TRUE(running.WaitFor("running"));
  // The inode recorded before the stop shows later that the socket file was neither removed nor
  // made anew.
  struct stat before {};
  ASSERT_EQ(stat(SocketPath().c_str(), &before), 0);
  // A stopped process no longer answers, but its listening socket can still take connections into
  // the backlog, so the second start connects and then waits.
  running.Signal(SIGSTOP);
  const auto started = std::chrono::steady_clock::now();
  Helper second(directory_, {"start"});
  const Lines says = second.AllLines();
  EXPECT_EQ(second.Wait(), 1);
  // The second start must have waited at least 9 seconds before giving up; Helper's 20-second
  // deadline leaves room for that.
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(9));
  ASSERT_EQ(says.size(), 1u) << "one line, and no window of its own";
  EXPECT_NE(says.front().find("already running and does not answer"), std::string::npos)
      << says.front();
  struct stat after {};
  ASSERT_EQ(stat(SocketPath().c_str(), &after), 0) << "the socket file stays";
  EXPECT_EQ(after.st_ino, before.st_ino);
  running.Signal(SIGCONT);
  EXPECT_EQ(SecondStart(), (Lines{"found", "sent 77"})) << "the instance works again";
  Close(running);
}

TEST_F(InstanceTest, TermAndHangUpCloseTheInstanceThroughItsLoop) {
  // Each signal must lead to "ended" and exit status 0, the orderly shutdown; death by the signal
  // itself would make Wait return -1.
  for (int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(number);
    Helper running(directory_, {"start"});
    ASSERT_TRUE(running.WaitFor("running"));
    running.Signal(number);
    EXPECT_TRUE(running.WaitFor("ended"));
    EXPECT_EQ(running.Wait(), 0);
  }
}
}  // namespace
