#pragma once
// Shared helper functions: being written.
