int tessel_host_placeholder_main;
int main(){}
