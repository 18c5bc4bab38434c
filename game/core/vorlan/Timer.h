#pragma once
// The game's one timing primitive: a countdown its owner advances with Tick. It never
// reads a clock, so ticking with the scaled frame time makes it stand still in a pause.

#include "engine/core/Event.h"

namespace Vorlan::Timer {

class Timer {
public:
    explicit Timer(float duracao) : tempoRestante(duracao), inicial(duracao) {}

    /// Counts `deltaTime` down; on reaching 0 stays at exactly 0 and raises OnTimerEnd once.
    /// A finished timer (exactly 0) ignores Tick until Reset or a new tempoRestante.
    void Tick(float deltaTime) {
        if (tempoRestante == 0.0f) return;
        tempoRestante -= deltaTime;
        if (tempoRestante > 0.0f) return;
        // The overshoot is dropped, and the handler may Reset() to re-arm in the same call.
        tempoRestante = 0.0f;
        OnTimerEnd.Invoke();
    }

    /// The end test on its own: at or below 0, sets 0 and raises, every time it is called.
    void CheckForTimerEnd() {
        if (tempoRestante > 0.0f) return;
        tempoRestante = 0.0f;
        OnTimerEnd.Invoke();
    }

    /// Restores the full duration; raises nothing.
    void Reset() { tempoRestante = inicial; }

    /// The duration given at construction or by SetDuration.
    float tempoInicial() const { return inicial; }
    /// A new full duration, for durations read from data after construction; restarts the
    /// countdown, raises nothing.
    void SetDuration(float duracao) {
        inicial = duracao;
        tempoRestante = duracao;
    }

    /// Time still to run; writing it stores the value as is (no clamp, no event).
    float tempoRestante;
    /// Raised when the countdown reaches zero.
    engine::Event<> OnTimerEnd;

private:
    float inicial;
};

}  // namespace Vorlan::Timer
