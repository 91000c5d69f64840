// The handle finder's update on a screen of 200 windows: the window under the pointer asked of
// the X server (X11WindowSystem::windowUnderPointer) and the texts the finder shows made from
// it. Forty managed programs' windows overlap in a cascade, each a frame on the root with its
// client (WM_STATE, WM_CLASS, _NET_WM_NAME), a panel holding a control, and a button.
//
// OverNestedControl: the pointer over the control inside the topmost window's panel (the
//   deepest window: five levels below the root).
// OverFrameTitle: the pointer over the topmost frame's title strip, where the client is searched
//   below the frame.
// Baseline, alternating with the update in every iteration: one xcb_query_pointer round trip,
//   the least any query of the pointer's window costs. "x_baseline" is the update's median over
//   the baseline's; "max ms" the slowest update.
//
// Needs an X server: scripts/bench.sh runs it inside Xvfb (1280 x 1024, no window manager).
#include "platform/WindowQueries.h"
#include "tools/HandleFinderTexts.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace quillon;

namespace {

constexpr int Programs = 40;
constexpr int WindowsPerProgram = 5;
constexpr int CascadeX = 10;
constexpr int CascadeY = 8;

class Screen
{
public:
    Screen()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        for (int i = 0; i < Programs; ++i)
            addProgram(i * CascadeX, i * CascadeY, i);
        sync();
    }
    ~Screen() { xcb_disconnect(m_connection); }
    Screen(const Screen &) = delete;
    Screen &operator=(const Screen &) = delete;

    bool ok() const { return !xcb_connection_has_error(m_connection); }
    int windowCount() const { return m_count; }

    void pointTo(int x, int y)
    {
        xcb_warp_pointer(m_connection, XCB_NONE, m_root, 0, 0, 0, 0, int16_t(x), int16_t(y));
        sync();
    }

    void queryPointer()
    {
        std::free(xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root),
                                          nullptr));
    }

private:
    xcb_window_t window(xcb_window_t parent, int x, int y, int w, int h)
    {
        const xcb_window_t id = xcb_generate_id(m_connection);
        const uint32_t overrideRedirect = parent == m_root ? 1 : 0;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, id, parent, int16_t(x), int16_t(y),
                          uint16_t(w), uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, &overrideRedirect);
        xcb_map_window(m_connection, id);
        ++m_count;
        return id;
    }

    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
        std::free(reply);
        return atom;
    }

    void addProgram(int x, int y, int index)
    {
        const xcb_window_t frame = window(m_root, x, y, 400, 300);
        const xcb_window_t client = window(frame, 5, 20, 390, 275);
        const uint32_t state[] = {1, 0};
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, client, atom("WM_STATE"),
                            atom("WM_STATE"), 32, 2, state);
        const char wmClass[] = "program\0Program";
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, client, XCB_ATOM_WM_CLASS,
                            XCB_ATOM_STRING, 8, sizeof wmClass, wmClass);
        const std::string name = "Program " + std::to_string(index) + " - a document";
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, client, atom("_NET_WM_NAME"),
                            atom("UTF8_STRING"), 8, uint32_t(name.size()), name.data());
        const xcb_window_t panel = window(client, 10, 10, 200, 150);
        window(panel, 10, 10, 100, 30);
        window(client, 250, 10, 80, 30);
    }

    void sync()
    {
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    int m_count = 0;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void runUpdate(benchmark::State &state, int x, int y, bool expectTopLevel)
{
    static Screen screen;
    if (!screen.ok() || screen.windowCount() != Programs * WindowsPerProgram) {
        state.SkipWithError("no X server");
        return;
    }
    screen.pointTo(x, y);
    X11WindowSystem system;
    std::vector<double> updates;
    std::vector<double> baselines;
    bool alternate = false;
    for (auto _ : state) {
        double update = 0;
        double baseline = 0;
        const auto measureBaseline = [&] {
            const auto start = std::chrono::steady_clock::now();
            screen.queryPointer();
            baseline = secondsSince(start);
        };
        if (alternate)
            measureBaseline();
        const auto start = std::chrono::steady_clock::now();
        const auto facts = system.windowUnderPointer();
        const HandleFinderTexts texts = handleFinderTexts(facts.value_or(WindowFacts {}));
        benchmark::DoNotOptimize(texts);
        update = secondsSince(start);
        if (!alternate)
            measureBaseline();
        alternate = !alternate;
        if (!facts || facts->isTopLevel != expectTopLevel) {
            state.SkipWithError("the pointer is not over the expected window");
            return;
        }
        state.SetIterationTime(update);
        updates.push_back(update);
        baselines.push_back(baseline);
    }
    const double updateMedian = median(updates);
    const double baselineMedian = median(baselines);
    state.counters["windows"] = screen.windowCount();
    state.counters["median us"] = updateMedian * 1e6;
    state.counters["max ms"] = *std::max_element(updates.begin(), updates.end()) * 1e3;
    state.counters["baseline us"] = baselineMedian * 1e6;
    state.counters["x_baseline"] = baselineMedian > 0 ? updateMedian / baselineMedian : 0;
}

// The topmost program's frame starts at (390, 312).
constexpr int TopX = (Programs - 1) * CascadeX;
constexpr int TopY = (Programs - 1) * CascadeY;

void OverNestedControl(benchmark::State &state)
{
    // frame + client (5, 20) + panel (10, 10) + control (10, 10), 5 pixels into the control
    runUpdate(state, TopX + 30, TopY + 45, false);
}

void OverFrameTitle(benchmark::State &state)
{
    runUpdate(state, TopX + 200, TopY + 10, true);
}

} // namespace

BENCHMARK(OverNestedControl)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(OverFrameTitle)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK_MAIN();
