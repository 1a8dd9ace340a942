## -*- texinfo -*-
## @deftypefn  {} {[@var{status}, @dots{}] =} vexa (@var{code}, @dots{})
## The PVM 3 gateway: run one PVM operation, named by its numeric code.
##
## Most callers want the named functions instead: @code{vexa_start},
## @code{vexa_spawn}, @code{vexa_send}, @code{vexa_recv}, @code{vexa_cellfun},
## @code{vexa_halt} and the others listed by @code{help vexa_start}.
##
## Every call returns its status first unless said otherwise: the library's
## result (negative values are PVM error codes, see @code{vexa_strerror}),
## -100 for the gateway's own failures, -2 for a refused argument.
##
## @example
## @group
## code  call                 inputs after the code             outputs
## 101   pvm_addhosts         char matrix of host names         status, per-host results
## 102   pvm_delhosts         char matrix of host names         status, per-host results
## 104   halt                 -                                 status
## 105   start the daemon     '', 'd', host file or lines; block status
## 106   default host file    char matrix of lines              status
## 107   member?              -                                 1 or 0
## 110   pvm_newcontext       -                                 context
## 111   pvm_getcontext       -                                 context
## 112   pvm_setcontext       context                           previous
## 113   pvm_freecontext      context                           status
## 200   pvm_getopt           option                            value
## 201   pvm_setopt           option, value                     previous
## 300   pvm_spawn            task, args, flag, where, ntask    started, ids
## 301   pvm_export           variable name                     status
## 302   pvm_unexport         variable name                     status
## 303   pvm_catchout         [on]                              status
## 304   pvm_kill             tid                               status
## 305   pvm_exit             -                                 status
## 306   spawn and wait       task, args, flag, where, ntask    started, ids
## 400   pvm_mytid            -                                 tid
## 401   pvm_parent           -                                 tid
## 402   pvm_pstat            tid                               status
## 403   pvm_mstat            host                              status
## 404   pvm_config           -                                 status, nhost, narch, tids,
##                                                              names, archs, speeds
## 405   pvm_tasks            where                             status, ntask, tids, parents,
##                                                              hosts, flags, names, pids
## 406   pvm_tidtohost        tid                               host part
## 407   pvm_perror           text                              status
## 408   pvm_archcode         architecture                      code
## 409   pvm_getfds           -                                 count, descriptors
## 410   pvm_version          -                                 version text
## 500   pvm_sendsig          tid, signal                       status
## 501   pvm_notify           what, tag, count, tids            status
## 600   pvm_initsend         encoding                          buffer id
## 601   pvm_mkbuf            encoding                          buffer id
## 602   pvm_getsbuf          -                                 buffer id
## 603   pvm_getrbuf          -                                 buffer id
## 604   pvm_setsbuf          buffer id                         previous
## 605   pvm_setrbuf          buffer id                         previous
## 606   pvm_bufinfo          buffer id                         status, bytes, tag, source
## 607   pvm_freebuf          buffer id                         status
## 700   pvm_pkdouble         array, nitem, stride              status
## 701   pvm_pkstr            char row                          status
## 702   pvm_pkint            array, nitem, stride              status
## 703   pvm_upkdouble        nitem, stride                     status, column
## 704   pvm_upkstr           -                                 status, text
## 705   pvm_upkint           nitem, stride                     status, column
## 706   pack an array        array, name                       status
## 707   unpack an array      -                                 array, name, status
## 708   unpack its name      -                                 name, status
## 709   unpack the rest      -                                 array, status
## 710   pvm_pkfloat          array, nitem, stride              status
## 711   pvm_upkfloat         nitem, stride                     status, column
## 800   pvm_send             tid, tag                          status
## 801   pvm_recv             tid, tag                          buffer id
## 806   pvm_mcast            tids, tag                         status
## 807   pvm_probe            tid, tag                          buffer id or 0
## 808   pvm_nrecv            tid, tag                          buffer id or 0
## 809   pvm_trecv            tid, tag, seconds, microseconds   buffer id or 0
## 901   pvm_putinfo          name, buffer id, flags            index
## 902   pvm_recvinfo         name, index, flags                buffer id
## 903   pvm_delinfo          name, index, flags                status
## 904   pvm_getmboxinfo      pattern                           status, n, names, counts,
##                                                              indices, owners, flags
## 1302  link the module      -                                 -
## 1303  unlink               -                                 0
## 2000  send one array       tid(s), tag, value[, name[, enc]] status
## 2001  receive one array    tid, tag[, seconds]               value, name, status,
##                                                              source, tag
## 2002  receive many arrays  tid, tag, most[, seconds]         values, names, status,
##                                                              sources, tags
## 2007  end with the parent  -                                 1 watched, 0 not
## 2008  lend an array        value                             address, class id
## 2009  borrow an array      tid, address, class id, dims      value, status
## 2010  keep freed memory    mmap bytes, trim bytes            status
## 2011  borrow many arrays   tids, tickets (structures of      values, statuses
##                            at, cls, dims)
## 2012  lend many arrays     cell, least bytes                 tickets, indices
## @end group
## @end example
##
## Waits (801, 809, 306, 902 with flag 32, 2001, 2002) end on Ctrl-C. Codes
## 2000 and up are extensions of this gateway; 2001 and 2002 give status 1
## when no message came in time. 2002 waits for the first message, then takes
## those already waiting, up to @var{most}, and gives cells of their values.
## After 2007 a task on its parent's host ends (as 304 ends it) when its
## parent does, also while it computes; elsewhere it learns of its parent's
## end only by a message (501). 2009 reads an array another task of this
## host lent with 2008 straight out of that task's memory (the pool's large
## arrays go so); the lender keeps the value unchanged until it is read.
##
## @example
## @group
## vexa (600, 0);  vexa (706, @{1, "two"@}, "x");  vexa (800, vexa (400), 7);
## buf = vexa (801, -1, 7);
## [value, name, status] = vexa (707)
## @end group
## @end example
## @seealso{vexa_start, vexa_cellfun, vexa_send, vexa_recv, vexa_strerror}
## @end deftypefn
