#pragma once
// The defeat sequence run by DoOnPlayerLost's "Lose": keeps the round as the new record
// when it beats the stored one, stops the game clock, takes the controls away from the
// player, frees the mouse and raises the game-over flag.

class DoOnPlayerLost;

struct Defeat {
    /// The defeat of the player that carries `handler`, in the order the game relies on:
    /// record, time scale 0 (when a TimeManager exists), first-person controller disabled,
    /// mouse freed (when an input manager exists), DoOnPlayerLost::lost = true.
    static void Lose(DoOnPlayerLost& handler);
};
