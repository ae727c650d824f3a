/*
 * Searches seeded deals on several threads and stores the ones won under both draw counts as
 * numbered files with a manifest. Workers take candidate indexes from an atomic counter, solve
 * them without a lock and put the results in a map guarded by the mutex. The thread that called
 * run takes results out of that map in index order, gives each accepted deal the next missing
 * number and writes it. The manifest must be loaded before the workers start, because it sets the
 * missing numbers, the known deals and the first index. One stop flag both ends the worker loops
 * and cancels solves in progress.
 */
#include "DealGenerator.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "DealDifficulty.h"

namespace solver {

namespace {

// Waited on together with the generator's mutex_; notified after each result is stored.
std::condition_variable g_finishedChanged;

// Steady, so a change of the system clock cannot distort elapsed times. Only differences between
// two calls mean anything.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Written next to the target and renamed over it, so a stopped run never leaves half a file.
bool writeFile(const std::string& path, const std::string& text) {
    const std::string temporary = path + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

}  // namespace

DealGenerator::DealGenerator(Settings settings) : settings_(std::move(settings)) {
    if (settings_.threads <= 0) {
        // hardware_concurrency may return 0 when the count is unknown; the maximum with 1 keeps at
        // least one worker.
        settings_.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    }
}

std::string DealGenerator::dealPath(int number) const {
    return settings_.folder + "/solitaire" + std::to_string(number) + ".txt";
}

std::string DealGenerator::solutionPath(int number, int draw) const {
    return settings_.folder + "/solutions/solitaire" + std::to_string(number) + ".draw" +
           std::to_string(draw) + ".txt";
}

// A number counts as done when its manifest row, its deal and both lines are all there.
void DealGenerator::loadManifest() {
    std::string text;
    uint64_t lastCandidate = 0;
    bool any = false;
    if (readFile(settings_.folder + "/manifest.tsv", text)) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // Skips blank lines, comments and the column header, which begins with the word
            // number.
            if (line.empty() || line[0] == '#' || line.rfind("number", 0) == 0) continue;
            std::istringstream fields(line);
            Row row;
            std::string seedText;
            // Reads the first eight columns. The two difficulty columns after them are ignored,
            // since writeManifest works them out again.
            if (!(fields >> row.number >> seedText >> row.candidate >> row.moves1 >> row.moves3 >>
                  row.states1 >> row.states3 >> row.seconds)) {
                continue;
            }
            row.seed = std::stoull(seedText);
            std::string dealText, line1, line3;
            if (!readFile(dealPath(row.number), dealText) ||
                !readFile(solutionPath(row.number, 1), line1) ||
                !readFile(solutionPath(row.number, 3), line3)) {
                continue;
            }
            const auto deal = KlondikeDeal::parse(dealText);
            // A row whose cards equal those of an earlier row is dropped, so its number counts as
            // missing. The insert also makes later candidates with the same cards count as
            // duplicates.
            if (!deal || !deals_.insert(deal->cards()).second) continue;
            rows_[row.number] = row;
            lastCandidate = std::max(lastCandidate, row.candidate);
            any = true;
        }
    }
    // Rows outside the requested range stay in rows_ and are written back; only numbers within the
    // range can become missing.
    for (int number = settings_.firstNumber; number <= settings_.lastNumber; ++number) {
        if (!rows_.count(number)) missing_.push_back(number);
    }
    // Resumes after the highest index among the accepted rows. If rows hold candidates 4, 9 and 7,
    // the search goes on at 10; with no rows it starts at 0.
    nextToCommit_ = any ? lastCandidate + 1 : 0;
    nextCandidate_ = nextToCommit_;
}

// Rewrites the whole table from rows_, in ascending order of number because the map is sorted.
bool DealGenerator::writeManifest() const {
    std::ostringstream out;
    out << "number\tseed\tcandidate\tdraw1_moves\tdraw3_moves\tdraw1_states\tdraw3_states\t"
           "seconds\tdraw1_difficulty\tdraw3_difficulty\n";
    for (const auto& [number, row] : rows_) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", row.seconds);
        out << number << '\t' << row.seed << '\t' << row.candidate << '\t' << row.moves1 << '\t'
            << row.moves3 << '\t' << row.states1 << '\t' << row.states3 << '\t' << seconds << '\t'
            << difficultyName(rateDifficulty(row.states1, row.moves1, 1)) << '\t'
            << difficultyName(rateDifficulty(row.states3, row.moves3, 3)) << '\n';
    }
    return writeFile(settings_.folder + "/manifest.tsv", out.str());
}

bool DealGenerator::writeDeal(int number, const Candidate& candidate) {
    // The manifest comes last. A run stopped between these files leaves no new row, so the number
    // still counts as missing and is made again.
    if (!writeFile(dealPath(number), candidate.deal.toText()) ||
        !writeFile(solutionPath(number, 1), formatLine(candidate.draw1.line)) ||
        !writeFile(solutionPath(number, 3), formatLine(candidate.draw3.line))) {
        return false;
    }
    Row row;
    row.number = number;
    row.seed = seedOf(candidate.index);
    row.candidate = candidate.index;
    row.moves1 = candidate.draw1.line.size();
    row.moves3 = candidate.draw3.line.size();
    row.states1 = candidate.draw1.states;
    row.states3 = candidate.draw3.states;
    row.seconds = candidate.seconds;
    rows_[number] = row;
    return writeManifest();
}

DealGenerator::Candidate DealGenerator::evaluate(uint64_t index) const {
    Candidate candidate;
    candidate.index = index;
    candidate.deal = KlondikeDeal::shuffled(seedOf(index));
    const double start = now();
    SolverOptions options;
    options.maxStates = settings_.maxStates;
    // Lets a long solve end early when the run stops; work then throws that result away.
    options.cancel = &stop_;
    options.drawCount = 1;
    candidate.draw1 = KlondikeSolver(options).solve(candidate.deal);
    // Draw three is tried only after a win under draw one, as a deal must pass both. Otherwise
    // draw3 keeps its default value and must not be judged, which is why commitReady tests draw
    // one first.
    if (candidate.draw1.verdict == Verdict::Won) {
        options.drawCount = 3;
        candidate.draw3 = KlondikeSolver(options).solve(candidate.deal);
    }
    candidate.seconds = now() - start;
    return candidate;
}

void DealGenerator::work() {
    while (!stop_) {
        const uint64_t index = nextCandidate_++;
        Candidate candidate = evaluate(index);
        // A solve cut short by the flag has no real verdict, so it must not reach finished_.
        if (stop_) break;
        std::lock_guard lock(mutex_);
        finished_.emplace(index, std::move(candidate));
        g_finishedChanged.notify_all();
    }
}

// Candidates are taken strictly in seed order, whatever order the threads finish them in.
void DealGenerator::commitReady() {
    // The caller must hold mutex_. If 8 and 9 are finished but 7 is not, nothing is taken; once 7
    // arrives, one call handles all three. A rejected candidate leaves nextMissing_ alone, so the
    // number goes to the next one that passes.
    while (nextMissing_ < missing_.size()) {
        auto it = finished_.find(nextToCommit_);
        if (it == finished_.end()) return;
        const Candidate& candidate = it->second;
        ++tried_;
        const bool won1 = candidate.draw1.verdict == Verdict::Won;
        const bool won3 = won1 && candidate.draw3.verdict == Verdict::Won;
        if (!won1) {
            (candidate.draw1.verdict == Verdict::Lost ? lost1_ : unknown1_)++;
        } else if (!won3) {
            (candidate.draw3.verdict == Verdict::Lost ? lost3_ : unknown3_)++;
        } else if (!deals_.insert(candidate.deal.cards()).second) {
            ++duplicates_;
        } else {
            ++proven_;
            if (!writeDeal(missing_[nextMissing_], candidate)) {
                writeFailed_ = true;
                stop_ = true;
                return;
            }
            ++nextMissing_;
        }
        // Ends the life of the candidate reference, so it has to follow its last use.
        finished_.erase(it);
        ++nextToCommit_;
    }
}

void DealGenerator::report(bool force) {
    const double t = now();
    if (!force && t - lastReport_ < 5) return;
    lastReport_ = t;
    const double elapsed = t - startTime_;
    const size_t left = missing_.size() - nextMissing_;
    // Average time per proven deal in this run. With 20 proven in 100 s and 30 left the estimate
    // is 5 * 30 = 150 s; before the first one it shows 0.
    const double rate = proven_ > 0 ? elapsed / static_cast<double>(proven_) : 0;
    std::printf(
        "[%7.0f s] tried %llu, proven %llu, rejected %llu (draw 1 lost %llu unknown %llu, "
        "draw 3 lost %llu unknown %llu, duplicate %llu); files %zu/%zu, about %.0f s left\n",
        elapsed, static_cast<unsigned long long>(tried_), static_cast<unsigned long long>(proven_),
        static_cast<unsigned long long>(tried_ - proven_), static_cast<unsigned long long>(lost1_),
        static_cast<unsigned long long>(unknown1_), static_cast<unsigned long long>(lost3_),
        static_cast<unsigned long long>(unknown3_), static_cast<unsigned long long>(duplicates_),
        rows_.size(), rows_.size() + left, rate * static_cast<double>(left));
    std::fflush(stdout);
}

bool DealGenerator::run() {
    std::error_code error;
    std::filesystem::create_directories(settings_.folder + "/solutions", error);
    loadManifest();
    startTime_ = now();
    std::printf("%zu files present, %zu to make, from candidate %llu, %d threads\n", rows_.size(),
                missing_.size(), static_cast<unsigned long long>(nextToCommit_), settings_.threads);
    std::fflush(stdout);
    // The manifest is written afresh even when every deal is there, so that its derived
    // columns follow the rules of this version.
    if (missing_.empty()) return writeManifest();

    std::vector<std::thread> workers;
    for (int i = 0; i < settings_.threads; ++i) workers.emplace_back([this] { work(); });
    {
        std::unique_lock lock(mutex_);
        while (nextMissing_ < missing_.size() && !writeFailed_) {
            // Releases the mutex while waiting. The timeout keeps the progress report going when
            // no result arrives, and an early wake-up does no harm because commitReady checks for
            // itself what is there.
            g_finishedChanged.wait_for(lock, std::chrono::seconds(1));
            commitReady();
            report(false);
        }
        stop_ = true;
    }
    // Joined after the lock is released; a worker waiting for the mutex to store its result could
    // otherwise never finish.
    for (std::thread& worker : workers) worker.join();
    report(true);
    if (writeFailed_) std::fprintf(stderr, "could not write into %s\n", settings_.folder.c_str());
    return !writeFailed_;
}

}  // namespace solver
