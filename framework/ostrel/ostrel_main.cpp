// The accounting add-on's console program.
int main() { return 0; }
