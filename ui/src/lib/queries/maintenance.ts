import { queryOptions } from '@tanstack/react-query';

import {
  listAnnualMaintenance,
  listMaintenanceMaterials,
  listMaintenanceProjects,
  listMaintenanceTasks,
  listMaintenanceTasksForProject,
} from '../commands/maintenance';
import { queryKeys } from '../queryKeys';

/** The tasks of one status chip; "all" asks for every task. */
export const maintenanceTasksQuery = (chip: string) =>
  queryOptions({
    queryKey: queryKeys.maintenanceTasks(chip),
    queryFn: () => listMaintenanceTasks(chip === 'all' ? undefined : chip),
  });

export const projectTasksQuery = (projectId: number) =>
  queryOptions({ queryKey: queryKeys.projectTasks(projectId), queryFn: () => listMaintenanceTasksForProject(projectId) });

export const maintenanceProjectsQuery = queryOptions({
  queryKey: queryKeys.maintenanceProjects(),
  queryFn: listMaintenanceProjects,
});

export const maintenanceMaterialsQuery = queryOptions({
  queryKey: queryKeys.maintenanceMaterials(),
  queryFn: () => listMaintenanceMaterials(),
});

export const projectMaterialsQuery = (projectId: number) =>
  queryOptions({ queryKey: queryKeys.projectMaterials(projectId), queryFn: () => listMaintenanceMaterials(projectId) });

export const annualMaintenanceQuery = queryOptions({
  queryKey: queryKeys.annualMaintenance(),
  queryFn: listAnnualMaintenance,
});
