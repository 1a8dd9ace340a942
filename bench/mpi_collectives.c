/* MPI_Bcast and MPI_Allreduce of 1e6 doubles, the peer of the SPMD rows:
 * prints "bcast <ms> allreduce <ms>", medians of 9 after one untimed round. */
#include <mpi.h>
#include <stdio.h>
#include <stdlib.h>

/* Every process fills its own x, then runs all broadcast rounds followed by all allreduce rounds
   on the same two buffers. The first broadcast leaves rank 0's values in x everywhere, so the sums
   are taken over equal arrays. */
enum { N = 1000000, ROUNDS = 9 };

static int cmp(const void* a, const void* b)
{
    double x = *(const double*)a, y = *(const double*)b;
    /* Gives -1, 0 or 1; a plain difference cut to int would make 0.2 and 0.9 equal. */
    return (x > y) - (x < y);
}

static double timed(int bcast, double* x, double* y)
{
    double t[ROUNDS];
    for (int r = -1; r < ROUNDS; r++) {
        MPI_Barrier(MPI_COMM_WORLD);
        double start = MPI_Wtime();
        if (bcast)
            MPI_Bcast(x, N, MPI_DOUBLE, 0, MPI_COMM_WORLD);
        else
            MPI_Allreduce(x, y, N, MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD);
        /* The clock stops only after the slowest rank arrives, so each time includes this barrier. */
        MPI_Barrier(MPI_COMM_WORLD);
        if (r >= 0)
            t[r] = (MPI_Wtime() - start) * 1e3;
    }
    qsort(t, ROUNDS, sizeof t[0], cmp);
    return t[ROUNDS / 2];
}

int main(int argc, char** argv)
{
    MPI_Init(&argc, &argv);
    int rank;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    double* x = malloc(N * sizeof *x);
    double* y = malloc(N * sizeof *y);
    for (int i = 0; i < N; i++)
        x[i] = rank + i;
    double b = timed(1, x, y), a = timed(0, x, y);
    if (rank == 0)
        printf("bcast %.2f allreduce %.2f\n", b, a);
    free(x);
    free(y);
    MPI_Finalize();
    return 0;
}
