// Every test case's time limit, kept inside its own process, and the share of a test one of whose
// cases hung. CTest runs each case as a process of its own with the arguments
//     --quillon-limit=<seconds> --quillon-hangs=<folder>
// (tests/CMakeLists.txt). A case still running after its limit ends its process, failing, and
// marks its test in the folder; from then on every other case of that test, also one running
// already, ends the same way once it has run shareSeconds. A hang in code that many cases share
// (the search engine, say) then holds the run for about one limit instead of one limit per case.
// The folder is emptied at the start of each run. Started without these arguments (by hand), a
// test runs without a watch.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int shareSeconds = 5;

// The value of --name=value among the process's arguments; empty without one.
std::string argument(const std::string &name)
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string prefix = "--" + name + "=";
    for (std::string arg; std::getline(in, arg, '\0');) {
        if (arg.starts_with(prefix))
            return arg.substr(prefix.size());
    }
    return {};
}

class CaseWatch : public testing::EmptyTestEventListener
{
public:
    CaseWatch()
        : m_limit(std::atoi(argument("quillon-limit").c_str()))
        , m_hangs(argument("quillon-hangs"))
        , m_test(std::filesystem::read_symlink("/proc/self/exe").filename().string())
    { }
    ~CaseWatch() override { stop(); }

    void OnTestStart(const testing::TestInfo &info) override
    {
        if (m_limit <= 0 || m_hangs.empty())
            return;
        const std::string name = std::string(info.test_suite_name()) + '.' + info.name();
        m_watch = std::thread([this, name] {
            using namespace std::chrono;
            const auto start = steady_clock::now();
            std::unique_lock lock(m_mutex);
            while (!m_done.wait_for(lock, seconds(1), [this] { return m_ended; })) {
                const auto ran = duration_cast<seconds>(steady_clock::now() - start).count();
                std::error_code ignored;
                if (ran >= m_limit)
                    stopCase(name, ran, "its time limit");
                else if (ran >= shareSeconds && std::filesystem::exists(marker(), ignored))
                    stopCase(name, ran, "its share of a test that hung");
            }
        });
    }
    void OnTestEnd(const testing::TestInfo &) override { stop(); }

private:
    std::string marker() const { return (std::filesystem::path(m_hangs) / m_test).string(); }
    [[noreturn]] void stopCase(const std::string &name, long ran, const char *limit) const
    {
        std::error_code ignored;
        std::filesystem::create_directories(m_hangs, ignored);
        std::ofstream(marker(), std::ios::app) << name << '\n';
        std::fprintf(stderr,
                     "\n%s still runs after %ld s, %s: stopped. Each other case of %s gets %d s "
                     "for the rest of the run (%s marks it).\n",
                     name.c_str(), ran, limit, m_test.c_str(), shareSeconds, marker().c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    void stop()
    {
        if (!m_watch.joinable())
            return;
        {
            const std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_done.notify_all();
        m_watch.join();
        m_ended = false;
    }

    const int m_limit;
    const std::string m_hangs;
    const std::string m_test;
    std::thread m_watch;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_ended = false;
};

// Before main, in every test executable, whichever main it has.
[[maybe_unused]] const bool watching = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new CaseWatch);
    return true;
}();

} // namespace
