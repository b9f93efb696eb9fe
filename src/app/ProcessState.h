#pragma once
// Forgets every process-wide state that a real kill takes with it (the HUD,
// the market, the score bar, the director, the settings store, the cached
// user row, the lock of the data folder), so that the next launch in this process starts like a new one.
// A singleton that caches rows or settings belongs in here.
void forgetProcessState();
