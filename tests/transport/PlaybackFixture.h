/*
 * Test fixture that gives each test a fresh playback rig under gtest.
 */
#pragma once

#include "PlaybackRig.h"

#include <gtest/gtest.h>

class PlaybackFixture : public ::testing::Test, public PlaybackRig {};
