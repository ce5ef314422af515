/*
 * Static storage for the two makers, both empty until assigned.
 */
#include "kit/screen_factories.h"

std::function<bool(int)> ScreenFactories::mainScreen;
std::function<bool(int)> ScreenFactories::puzzleScreen;
