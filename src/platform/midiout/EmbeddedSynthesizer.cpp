/*
 * Stands in for a synthesizer that a second thread loads from a module. The first open starts that
 * thread and reports success at once; messages sent meanwhile queue up with their stamps, and load
 * plays them into the new device before handing it over. From then on calls are forwarded to it.
 * The mutex guards this change of state, and a failed load is final for the object.
 */
#include "platform/midiout/EmbeddedSynthesizer.h"

#include "platform/Clock.h"
#include "platform/midiout/SynthesizerEntry.h"

#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

namespace platform {

bool EmbeddedSynthesizer::installed() {
    return QFileInfo::exists(QStringLiteral(GAMMES_DEFAULT_SOUNDFONT));
}

EmbeddedSynthesizer::~EmbeddedSynthesizer() {
    close();
}

QString EmbeddedSynthesizer::name() const {
    return QStringLiteral("FluidSynth");
}

bool EmbeddedSynthesizer::open() {
    const std::lock_guard lock(mutex_);
    if (synthesizer_) {
        return synthesizer_->open();
    }
    if (failed_) {
        return false;
    }
    // The tests above and this flag ensure that one object starts its loader at most once.
    if (!loading_) {
        loading_ = true;
        loader_ = std::thread(&EmbeddedSynthesizer::load, this);
    }
    return true;
}

void EmbeddedSynthesizer::send(std::uint32_t message) {
    sendAt(message, clock().monotonicMilliseconds());
}

void EmbeddedSynthesizer::sendAt(std::uint32_t message, double stampMs) {
    const std::lock_guard lock(mutex_);
    if (synthesizer_) {
        synthesizer_->sendAt(message, stampMs);
    } else if (loading_) {
        waiting_.push_back({message, stampMs});
    }
}

double EmbeddedSynthesizer::sendAheadMilliseconds() const {
    const std::lock_guard lock(mutex_);
    return synthesizer_ ? synthesizer_->sendAheadMilliseconds() : 0.0;
}

void EmbeddedSynthesizer::close() {
    // The join comes before the lock because load takes the same mutex to finish; holding it here
    // would deadlock. Closing during a load therefore waits for it to end.
    if (loader_.joinable()) {
        loader_.join();
    }
    const std::lock_guard lock(mutex_);
    if (synthesizer_) {
        synthesizer_->close();
    }
}

void EmbeddedSynthesizer::load() {
    // The module's place is relative to the program's, as installed and in
    // the build tree. It stays loaded: the synthesizer's code lives in it.
    const QString programDirectory =
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
    QLibrary module(programDirectory + QStringLiteral("/" SYNTH_MODULE_FROM_PROGRAM));
    const auto create = reinterpret_cast<CreateEmbeddedSynthesizer>(
        module.resolve(CreateEmbeddedSynthesizerSymbol));
    if (create == nullptr) {
        std::fprintf(stderr, "gammes : ne peut charger le synthétiseur : %s\n",
                     qPrintable(module.errorString()));
    }
    std::unique_ptr<MidiOutputDevice> synthesizer(create != nullptr ? create(&clock()) : nullptr);
    const bool opened = synthesizer != nullptr && synthesizer->open();
    // The slow work is done before locking, so senders are not held up by it. The lock then covers
    // both the replay and the handover, so that no newer message can overtake the waiting ones.
    const std::lock_guard lock(mutex_);
    if (opened) {
        for (const StampedMessage& waiting : waiting_) {
            synthesizer->sendAt(waiting.message, waiting.stampMs);
        }
        synthesizer_ = std::move(synthesizer);
    }
    failed_ = !opened;
    waiting_.clear();
    loading_ = false;
}

} // namespace platform
