// Empty entry point: the program runs nothing and exits with status zero.
int main(){}
