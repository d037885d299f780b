#pragma once

// How a job ended: every long task reports exactly one of these, once.
enum class JobOutcome
{
    Done,
    Canceled,
    Failed
};
