// Removed once the first audio component lands.
