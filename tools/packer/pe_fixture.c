/* A minimal Windows program: the executable that tests append packed scripts to. */
int main(void) { return 0; }
