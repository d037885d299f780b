#pragma once

namespace audio {

// WMA support object. Windows that write WMA create one; it has no operations, since WMA
// output is chosen on TAudioFile2 with SetWMAFormat.
class TWMAFile2
{
};

} // namespace audio
