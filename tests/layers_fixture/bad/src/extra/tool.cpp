int tool() { return 0; }
