#include "ParallelLines.h"

#include "InputDecoder.h"
#include "LineAnswers.h"
#include "LineReader.h"
#include "RibKeyTool.h"

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace ribkey {

namespace {

// Whole lines of the input, and once answered, their answers.
struct Block {
    std::unique_ptr<char[]> bytes; // as read, `size` of them
    std::size_t size = 0;
    std::string decoded;      // the lines, where decoding made new bytes of them
    std::string_view lines{}; // whole lines, each with its line feed
    bool ready = false;       // answered

    std::string out;
    LinesAnswered answers;
    bool lastCrlf = false; // how its last line ended
};

void AnswerBlock(Block& block, const Request& request, bool directPath) {
    LineReader reader;
    block.out.clear();
    block.answers = LinesAnswered();
    block.lastCrlf = false;
    AnswerLines(block.lines, request, directPath, reader, block.lastCrlf, block.out, block.answers);
}

// The threads: answerers take blocks as they come, a writer writes them in their order.
class Pipeline {
public:
    Pipeline(const Request& request, unsigned threads, std::size_t blockSize, bool directPath,
             Writer& out, Writer& err)
        : request_(request), directPath_(directPath), out_(out), err_(err) {
        // Two blocks a thread keep every thread busy; what is read waits for the slowest.
        for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(threads) + 2; ++i) {
            blocks_.push_back(std::make_unique<Block>());
            // Not cleared: each read fills what it uses.
            blocks_.back()->bytes = std::make_unique_for_overwrite<char[]>(blockSize);
            blocks_.back()->size = blockSize;
            free_.push_back(blocks_.back().get());
        }
        for (unsigned i = 0; i < threads; ++i) {
            threads_.emplace_back([this] { Answer(); });
        }
        threads_.emplace_back([this] { Write(); });
    }
    ~Pipeline() { Finish(); }
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    /// A block to fill, once one is free; null once writing has failed.
    Block* Take() {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return !free_.empty() || writeFailed_; });
        if (writeFailed_) {
            return nullptr;
        }
        Block* block = free_.back();
        free_.pop_back();
        return block;
    }
    /// Gives back a block that holds no line.
    void GiveBack(Block* block) {
        const std::lock_guard lock(mutex_);
        free_.push_back(block);
    }
    /// The next block of the input, to be answered, or `answered` already.
    void Submit(Block* block, bool answered) {
        const std::lock_guard lock(mutex_);
        block->ready = answered;
        order_.push_back(block);
        if (answered) {
            answeredOne_.notify_all();
        } else {
            todo_.push_back(block);
            work_.notify_one();
        }
    }
    /// Waits until every block is written, and the threads end.
    void Finish() {
        {
            const std::lock_guard lock(mutex_);
            finishing_ = true;
        }
        work_.notify_all();
        answeredOne_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
        threads_.clear();
    }

    // What the writer saw, once finished.
    [[nodiscard]] bool WriteFailed() const noexcept { return writeFailed_; }
    [[nodiscard]] const Tally& Counted() const noexcept { return tally_; }
    [[nodiscard]] std::size_t NextLine() const noexcept { return nextLine_; }
    [[nodiscard]] bool PreviousCrlf() const noexcept { return previousCrlf_; }

private:
    void Answer() {
        for (;;) {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [this] { return !todo_.empty() || finishing_; });
            if (todo_.empty()) {
                return;
            }
            Block* block = todo_.front();
            todo_.pop_front();
            lock.unlock();
            AnswerBlock(*block, request_, directPath_);
            lock.lock();
            block->ready = true;
            answeredOne_.notify_all();
        }
    }

    void Write() {
        for (;;) {
            std::unique_lock lock(mutex_);
            answeredOne_.wait(lock, [this] {
                return (!order_.empty() && order_.front()->ready) || (finishing_ && order_.empty());
            });
            if (order_.empty()) {
                return;
            }
            Block* block = order_.front();
            order_.pop_front();
            const bool more = !order_.empty() && order_.front()->ready;
            const bool failed = writeFailed_;
            lock.unlock();
            if (!failed) {
                WriteBlock(*block);
                if (!more) { // caught up: what is answered goes out now
                    out_.Flush();
                    err_.Flush();
                }
            }
            lock.lock();
            writeFailed_ = writeFailed_ || out_.Failed();
            free_.push_back(block);
            freed_.notify_one();
        }
    }

    void WriteBlock(const Block& block) {
        out_.Write(block.out);
        if (out_.Failed()) {
            return; // a failed write ends the run with that error alone
        }
        for (const auto& [line, error] : block.answers.errors) {
            err_.Write("ribkey : ligne " + std::to_string(nextLine_ + line) + error + "\n");
        }
        nextLine_ += block.answers.count;
        previousCrlf_ = block.answers.count > 0 ? block.lastCrlf : previousCrlf_;
        tally_.Add(block.answers.tally);
    }

    const Request& request_;
    const bool directPath_;
    Writer& out_;
    Writer& err_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::vector<std::thread> threads_;

    std::mutex mutex_;
    std::condition_variable work_;        // a block to answer, or the end
    std::condition_variable answeredOne_; // a block answered, or the end
    std::condition_variable freed_;       // a block free, or writing failed
    std::vector<Block*> free_;
    std::deque<Block*> todo_;  // to answer, in order
    std::deque<Block*> order_; // to write, in order
    bool finishing_ = false;
    bool writeFailed_ = false;

    // The writer's alone while it runs.
    Tally tally_;
    std::size_t nextLine_ = 1;
    bool previousCrlf_ = false;
};

} // namespace

int AnswerOnThreads(const Request& request, unsigned threads, const system::Channel& in,
                    Writer& out, Writer& err, std::size_t blockSize, bool directPath) {
    Pipeline pipeline(request, threads, blockSize, directPath, out, err);
    InputDecoder decoder;
    // The line that a read cut: read piece by piece, answered here once its end comes.
    LineReader edge;
    bool edgeOpen = false;
    std::string answer;
    std::string error;
    const auto submitEdge = [&] {
        Block* block = pipeline.Take();
        if (block == nullptr) {
            return false;
        }
        block->out.clear();
        block->answers = LinesAnswered();
        bool crlf = false;
        const LineStatus status =
            FinishLine(edge, request, false, false, crlf, block->out, answer, error);
        block->answers.count = 1;
        block->answers.tally.Count(status, block->out);
        if (status == LineStatus::Bad) {
            block->answers.errors.emplace_back(0, error);
        }
        block->lastCrlf = crlf;
        pipeline.Submit(block, true);
        edgeOpen = false;
        return true;
    };

    int readError = 0;
    for (Block* block; (block = pipeline.Take()) != nullptr;) {
        readError = EIO;
        const std::ptrdiff_t count = system::Read(in, block->bytes.get(), block->size, readError);
        if (count <= 0) {
            pipeline.GiveBack(block);
            readError = count < 0 ? readError : 0;
            break;
        }
        readError = 0;
        std::string_view chunk =
            decoder.Decode(std::string_view(block->bytes.get(), static_cast<std::size_t>(count)));
        const std::size_t first = chunk.find('\n');
        if (first != std::string_view::npos && edgeOpen) {
            edge.Feed(chunk.substr(0, first));
            chunk.remove_prefix(first + 1);
            if (!submitEdge()) {
                pipeline.GiveBack(block);
                break;
            }
        }
        const std::size_t last = chunk.rfind('\n');
        const std::string_view lines =
            last == std::string_view::npos ? std::string_view() : chunk.substr(0, last + 1);
        const std::string_view tail = chunk.substr(lines.size());
        edge.Feed(tail); // before the block goes, and with it the bytes `tail` sees
        edgeOpen = edgeOpen || !tail.empty();
        if (lines.empty()) {
            pipeline.GiveBack(block);
            continue;
        }
        if (lines.data() >= block->bytes.get() && lines.data() < block->bytes.get() + block->size) {
            block->lines = lines;
        } else { // the decoder's own bytes, which the next read replaces
            block->decoded.assign(lines);
            block->lines = block->decoded;
        }
        pipeline.Submit(block, false);
    }
    if (readError == 0) {
        const std::string_view rest = decoder.End();
        edge.Feed(rest);
        edgeOpen = edgeOpen || !rest.empty();
    }
    pipeline.Finish();
    if (pipeline.WriteFailed()) {
        err.Write(IoErrorText("écriture impossible", out.Error()));
        return ExitInputOutput;
    }
    if (readError != 0) {
        out.Flush();
        err.Write(IoErrorText("lecture impossible", readError));
        return ExitInputOutput;
    }
    Tally tally = pipeline.Counted();
    if (edgeOpen) { // the last line had no newline: it ends as the one before it
        bool previousCrlf = pipeline.PreviousCrlf();
        const LineStatus status =
            FinishLine(edge, request, false, true, previousCrlf, out.Buffer(), answer, error);
        out.Wrote();
        tally.Count(status, answer);
        if (status == LineStatus::Bad) {
            err.Write("ribkey : ligne " + std::to_string(pipeline.NextLine()) + error + "\n");
        }
    }
    out.Flush();
    if (out.Failed()) {
        err.Write(IoErrorText("écriture impossible", out.Error()));
        return ExitInputOutput;
    }
    if (request.mode == Mode::Check || request.mode == Mode::Details || request.mode == Mode::Bic) {
        err.Write(SummaryText(tally, request.mode));
    }
    return tally.AllGood() ? ExitAllGood : ExitSomeBad;
}

} // namespace ribkey
