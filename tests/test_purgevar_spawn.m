% A variable removed with purgevar is not exported to a task spawned afterwards.
vexa(400);
setenv('VEXA_PURGED', 'yes');
vexa(301, 'VEXA_PURGED');
w1 = spawn_workers('serve', 1);
check(strcmp(ask_worker(w1, 'getenv(''VEXA_PURGED'')'), 'yes'), 'exported while set');
purgevar('VEXA_PURGED');
w2 = spawn_workers('serve', 1);
check(isempty(ask_worker(w2, 'getenv(''VEXA_PURGED'')')), 'gone from a task spawned after purgevar');
stop_workers([w1 w2]);
done_testing();
