// The one source of a precompiled-header target: the header is what the target builds.
